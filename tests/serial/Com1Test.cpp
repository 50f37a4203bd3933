// The fixed COM1 reaching the simulated device: with_com1.sh binds a pty over
// /dev/ttyS0 in a private mount namespace and runs poll_over_com1 there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SampleDevice.h"
#include "SimulatedLine.h"

namespace {

// Runs poll_over_com1 through with_com1.sh in a child, then checks what the simulator received and
// that the host's own /dev/ttyS0 was left alone.
TEST(Com1, TheFixedPortReachesTheSimulatorInAPrivateMountOnly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "binding a pty over /dev/ttyS0 needs root";
    // The device number is taken first so the last check can show the pty bind stayed inside the
    // child's private mount namespace.
    struct stat before{};
    if (::stat("/dev/ttyS0", &before) != 0)
        GTEST_SKIP() << "there is no /dev/ttyS0 to cover";

    // The PID in the name keeps parallel runs from sharing one wire log.
    const std::string wire =
        (std::filesystem::temp_directory_path() / ("com1_wire." + std::to_string(::getpid()))).string();
    // The command is bash with_com1.sh --sim simulator, the sample options, --wire-log file, then
    // after -- the program the script runs.
    std::vector<std::string> args = {"bash", sim::WithCom1Script(), "--sim", sim::SimulatorPath()};
    for (const std::string& o : sample::SimOptions())
        args.push_back(o);
    args.insert(args.end(), {"--wire-log", wire, "--", POLL_OVER_COM1});
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change before execvp.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child exits 127 only when execvp returns, that is when bash could not be started.
    if (pid == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "with_com1.sh cannot bind a pty over /dev/ttyS0 here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "poll_over_com1 failed: see its output above";

    // The simulator saw the set-up string and one request ...
    std::ifstream in(wire);
    std::string line;
    sample::Bytes received;
    // Each log line with " RX " ends in two hex digits for one received byte, e.g. a line ending
    // "2A" adds 0x2A.
    while (std::getline(in, line))
        if (line.find(" RX ") != std::string::npos)
            received.push_back(static_cast<std::uint8_t>(std::stoul(line.substr(line.size() - 2), nullptr, 16)));
    // The log is removed before any check, so a failed assertion further down does not leave it
    // behind.
    std::filesystem::remove(wire);
    sample::Bytes expected(sample::SetUp.begin(), sample::SetUp.end());
    expected.insert(expected.end(), sample::Request.begin(), sample::Request.end());
    EXPECT_EQ(received, expected);

    // ... and out here /dev/ttyS0 is the machine's own device still.
    struct stat after{};
    ASSERT_EQ(::stat("/dev/ttyS0", &after), 0);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
}

}  // namespace
