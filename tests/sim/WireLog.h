// The optional record of the line: every byte the simulator receives (RX) and
// sends (TX), one line each, "<seconds since the epoch>.<microseconds> RX 2A".
// Lines are flushed at once, so a test can read the file while it grows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace sim {

class WireLog {
public:
    explicit WireLog(const std::string& path);  // empty: records nothing
    ~WireLog();
    WireLog(const WireLog&) = delete;
    WireLog& operator=(const WireLog&) = delete;

    void Record(const char* direction, std::span<const std::uint8_t> bytes);

private:
    std::FILE* File = nullptr;
};

}  // namespace sim
