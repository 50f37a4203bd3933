/*
 * Runs the simulator as a child process for a test, in a fresh temporary directory where the child
 * makes its pseudo-terminal link, the ready file and the wire log. The constructor waits for the
 * ready file, then resolves the link to the terminal's path. Cleanup stops and reaps the child and
 * removes the directory. Wire and Received read back the logged bytes.
 */
#include "SimulatedLine.h"

#include "TiedChild.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace sim {

const char* SimulatorPath()
{
    return VEK523_SIM_PATH;
}

const char* WithCom1Script()
{
    return VEK523_WITH_COM1;
}

SimulatedLine::SimulatedLine(const std::vector<std::string>& simOptions)
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp, and mkdtemp replaces the XXXXXX in place.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vek523_line.XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    Dir = pattern;

    std::vector<std::string> args = {SimulatorPath(), "--link", Dir + "/com1", "--ready-file",
                                     Dir + "/ready", "--wire-log", Dir + "/wire"};
    args.insert(args.end(), simOptions.begin(), simOptions.end());
    // The simulator never outlives the test.
    Pid = sim::SpawnTiedChild(std::move(args));

    const std::string ready = Dir + "/ready";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    struct stat st{};
    while (::stat(ready.c_str(), &st) != 0) {
        // The wait ends if the child has exited or ten seconds pass without the ready file.
        // Cleanup runs here because a constructor that throws gets no destructor call.
        if (!Running() || std::chrono::steady_clock::now() > deadline) {
            Cleanup();
            throw std::runtime_error("the simulator did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The link exists once the ready file does. PortPath holds the terminal's own path rather than
    // the link.
    PortPath = std::filesystem::canonical(Dir + "/com1").string();
}

SimulatedLine::~SimulatedLine()
{
    Cleanup();
}

void SimulatedLine::Cleanup()
{
    if (Pid > 0) {
        ::kill(Pid, SIGTERM);
        int status = 0;
        // waitpid is retried when a signal cuts it short, so the child gets reaped. Setting Pid =
        // -1 keeps a second Cleanup from signalling it again.
        while (::waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
        }
        Pid = -1;
    }
    if (!Dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
        Dir.clear();
    }
}

bool SimulatedLine::Running()
{
    if (Pid <= 0)
        return false;
    int status = 0;
    // Once waitpid reports that the child ended, it has been reaped. Pid is then cleared, so later
    // calls neither wait on nor kill a process that is gone.
    if (::waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        return false;
    }
    return true;
}

bool SimulatedLine::WaitForEnd(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<WireByte> SimulatedLine::Wire() const
{
    std::vector<WireByte> bytes;
    std::ifstream in(Dir + "/wire");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        WireByte b{};
        std::string direction;
        unsigned value = 0;
        // Each line is read as time, direction and hex value. A line that does not parse is
        // skipped, and a missing log yields no bytes.
        if (fields >> b.time >> direction >> std::hex >> value) {
            b.received = direction == "RX";
            b.value = static_cast<std::uint8_t>(value);
            bytes.push_back(b);
        }
    }
    return bytes;
}

std::vector<std::uint8_t> SimulatedLine::Received() const
{
    // RX is what the simulator took in, which is the bytes the program wrote.
    std::vector<std::uint8_t> bytes;
    for (const WireByte& b : Wire())
        if (b.received)
            bytes.push_back(b.value);
    return bytes;
}

}  // namespace sim
