/*
 * Opens the log for writing, emptied, when a path is given. Record writes one line per byte and
 * flushes at once. All bytes of a single Record call share one CLOCK_REALTIME stamp.
 */
#include "WireLog.h"

#include <ctime>
#include <stdexcept>

namespace sim {

WireLog::WireLog(const std::string& path)
{
    // An empty path leaves File null, so Record returns at once.
    if (path.empty())
        return;
    File = std::fopen(path.c_str(), "w");
    if (!File)
        throw std::runtime_error("cannot write the wire log " + path);
}

WireLog::~WireLog()
{
    if (File)
        std::fclose(File);
}

void WireLog::Record(const char* direction, std::span<const std::uint8_t> bytes)
{
    if (!File || bytes.empty())
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    for (const std::uint8_t b : bytes)
        std::fprintf(File, "%lld.%06ld %s %02X\n", static_cast<long long>(now.tv_sec),
                     now.tv_nsec / 1000, direction, b);
    std::fflush(File);
}

}  // namespace sim
