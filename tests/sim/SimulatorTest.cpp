// The simulator as later tests rely on it: what it answers in each mode, the
// converter's answer, and the record of the wire. The program's own port is
// the client.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Failures.h"
#include "ModbusCrc.h"
#include "SimulatedLine.h"
#include "TComPort.h"
#include "TestLockDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

using oracle::WithCrc;

// Reads until `expected` bytes have come or `ms` have passed; with nothing
// expected it listens the whole time, so that any stray byte shows.
Bytes Collect(TComPort& port, std::size_t expected, int ms = 2000)
{
    // Each pass takes whatever Read returns, up to 4096 bytes. A pass that brings nothing sleeps 2
    // ms, so the loop polls rather than spins. One chunk can carry more than `expected`, and every
    // byte in it is kept.
    Bytes got;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline && (expected == 0 || got.size() < expected)) {
        std::uint8_t chunk[4096];
        const std::int32_t n = port.Read(chunk, sizeof chunk);
        got.insert(got.end(), chunk, chunk + n);
        if (n == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

Bytes Exchange(TComPort& port, const Bytes& request, std::size_t expected)
{
    port.Write(request.data(), static_cast<std::int32_t>(request.size()));
    // When nothing is expected it listens only 300 ms, so the silent cases stay short while a
    // stray reply would still show.
    return Collect(port, expected, expected == 0 ? 300 : 2000);
}

// Registers 16 and 17 hold 1234 (04 D2) and -5 as a 16-bit word (FF FB). Request asks slave 0x0F
// for two input registers from 0x0010, which is 16. Answer is the byte count 4 followed by those
// two words.
const std::vector<std::string> Registers = {"--regs", "16=1234,-5"};
const Bytes Request = WithCrc({0x0F, 0x04, 0x00, 0x10, 0x00, 0x02});
const Bytes Answer = WithCrc({0x0F, 0x04, 0x04, 0x04, 0xD2, 0xFF, 0xFB});

Bytes Spoilt(Bytes b)
{
    // Flips all bits of the high CRC byte, as the simulator's bad-crc mode does.
    b.back() ^= 0xFFu;
    return b;
}

Bytes Prefixed(Bytes junk, const Bytes& answer)
{
    junk.insert(junk.end(), answer.begin(), answer.end());
    return junk;
}

Bytes Flood(std::size_t n)
{
    // Byte i is i mod 256, the same pattern the simulator's flood mode sends.
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i & 0xFFu);
    return b;
}

struct ModeCase {
    const char* mode;
    Bytes answer;
};

class SimulatorMode : public testing::TestWithParam<ModeCase> {};

TEST_P(SimulatorMode, AnswersFunctionFourAsTheModeSays)
{
    // The register map plus "--mode" and the case's mode.
    std::vector<std::string> options = Registers;
    options.insert(options.end(), {"--mode", GetParam().mode});
    sim::SimulatedLine line(options);
    TComPort port(line.Port(), TestLockDir());
    port.Open();
    const Bytes& expected = GetParam().answer;
    // Waits for exactly as many bytes as the case expects; for "silent" that is none, so it
    // listens 300 ms.
    EXPECT_EQ(Exchange(port, Request, expected.size()), expected);
    // Nothing follows the answer.
    EXPECT_EQ(Collect(port, 0, 200), Bytes{});
}

// The default exception code is 2. "other-slave" answers under 0x10, which is 15 + 1. "short"
// keeps 4 of the 9 answer bytes, half of them rounded down. Default garbage is the three bytes FF
// FE FD.
INSTANTIATE_TEST_SUITE_P(
    Modes, SimulatorMode,
    testing::Values(ModeCase{"normal", Answer}, ModeCase{"silent", {}},
                    ModeCase{"exception", WithCrc({0x0F, 0x84, 0x02})},
                    ModeCase{"exception:4", WithCrc({0x0F, 0x84, 0x04})},
                    ModeCase{"other-slave", WithCrc({0x10, 0x04, 0x04, 0x04, 0xD2, 0xFF, 0xFB})},
                    ModeCase{"bad-crc", Spoilt(Answer)},
                    ModeCase{"short", Bytes(Answer.begin(), Answer.begin() + 4)},
                    ModeCase{"short:2", Bytes(Answer.begin(), Answer.begin() + 2)},
                    ModeCase{"flood:5000", Flood(5000)},
                    ModeCase{"garbage", Prefixed({0xFF, 0xFE, 0xFD}, Answer)},
                    ModeCase{"garbage:1", Prefixed({0xFF}, Answer)}),
    [](const testing::TestParamInfo<ModeCase>& param) {
        // Test names may hold only letters, digits and underscores, so "exception:4" becomes
        // "exception_4" and "bad-crc" becomes "bad_crc".
        std::string name;
        for (const char* c = param.param.mode; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(Simulator, AnswersTheSetUpStringWithItsOwnText)
{
    struct Case {
        std::vector<std::string> options;
        std::string answer;
    } cases[] = {
        {{}, "#QZ RS-485 9600bit/s OK"},
        {{"--setup-answer", "#P\\xF8evodn\\xEDk\\r\\n"}, "#P\xF8" "evodn\xED" "k\r\n"},
        {{"--setup-answer", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        sim::SimulatedLine line(c.options);
        TComPort port(line.Port(), TestLockDir());
        port.Open();
        // The simulator's framer takes this text as the converter set-up string, not as a Modbus
        // frame, and answers with the set-up text.
        const std::string setUp = "*****50,0,0,0,";
        const Bytes got = Exchange(port, Bytes(setUp.begin(), setUp.end()), c.answer.size());
        EXPECT_EQ(std::string(got.begin(), got.end()), c.answer);
    }
}

TEST(Simulator, StaysInStepAroundRequestsForOtherSlavesAndStrayBytes)
{
    sim::SimulatedLine line(Registers);
    TComPort port(line.Port(), TestLockDir());
    port.Open();
    // Another slave's request gets no answer; the next one of ours does.
    EXPECT_EQ(Exchange(port, WithCrc({0x07, 0x04, 0x00, 0x10, 0x00, 0x02}), 0), Bytes{});
    EXPECT_EQ(Exchange(port, Request, Answer.size()), Answer);
    // Noise in front of a request is passed over.
    Bytes noisy = {0x00, 0xFF, 0x2A, 0x0F};
    noisy.insert(noisy.end(), Request.begin(), Request.end());
    EXPECT_EQ(Exchange(port, noisy, Answer.size()), Answer);
}

TEST(Simulator, AnswersOutsideItsMapWithAnException)
{
    sim::SimulatedLine line({"--map", "0:32"});
    TComPort port(line.Port(), TestLockDir());
    port.Open();
    // Registers 16 to 79: past the 32 the device has.
    const Bytes request = WithCrc({0x0F, 0x04, 0x00, 0x10, 0x00, 0x40});
    // Five bytes: address, 0x84, the code, then the two CRC bytes.
    EXPECT_EQ(Exchange(port, request, 5), WithCrc({0x0F, 0x84, 0x02}));
}

TEST(Simulator, MisbehavesOnlyAfterTheGivenNumberOfAnswers)
{
    std::vector<std::string> options = Registers;
    // ModeFor gives Normal to indexes below 2, so the first two requests are answered and the
    // third gets silence.
    options.insert(options.end(), {"--mode", "silent", "--after", "2"});
    sim::SimulatedLine line(options);
    TComPort port(line.Port(), TestLockDir());
    port.Open();
    EXPECT_EQ(Exchange(port, Request, Answer.size()), Answer);
    EXPECT_EQ(Exchange(port, Request, Answer.size()), Answer);
    EXPECT_EQ(Exchange(port, Request, 0), Bytes{});
}

TEST(Simulator, RecordsEveryByteOnTheWireWithItsTime)
{
    sim::SimulatedLine line(Registers);
    TComPort port(line.Port(), TestLockDir());
    port.Open();
    // Wall-clock seconds, the clock the wire log stamps with.
    const double before = std::chrono::duration<double>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    ASSERT_EQ(Exchange(port, Request, Answer.size()), Answer);

    const std::vector<sim::WireByte> wire = line.Wire();
    Bytes rx, tx;
    // Starts a second early, so the first byte only has to come after that.
    double last = before - 1.0;
    for (const sim::WireByte& b : wire) {
        (b.received ? rx : tx).push_back(b.value);
        // Equal times are allowed: every byte of a single Record call shares one stamp.
        EXPECT_GE(b.time, last);
        last = b.time;
    }
    EXPECT_EQ(rx, Request);
    EXPECT_EQ(tx, Answer);
    ASSERT_FALSE(wire.empty());
    // A record left over from some earlier run would be older than this and fail here.
    EXPECT_GT(wire.front().time, before - 1.0);
}

TEST(Simulator, PacesItsAnswerWithTheByteGap)
{
    std::vector<std::string> options = Registers;
    // 20 ms between answer bytes.
    options.insert(options.end(), {"--byte-gap", "20"});
    sim::SimulatedLine line(options);
    TComPort port(line.Port(), TestLockDir());
    port.Open();
    ASSERT_EQ(Exchange(port, Request, Answer.size()), Answer);

    std::vector<double> sent;
    for (const sim::WireByte& b : line.Wire())
        if (!b.received)
            sent.push_back(b.time);
    // With a gap set, each byte goes out and is logged on its own, so each carries its own time.
    ASSERT_EQ(sent.size(), Answer.size());
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_GE(sent[i] - sent[i - 1], 0.019) << "byte " << i;
}

// Every process that has a descriptor on the given device.
std::vector<std::string> Holders(const std::string& device)
{
    // Goes through /proc/<pid>/fd for every process. The error-code overloads let a process that
    // cannot be read, or that has just gone, be skipped instead of throwing. A failed read_symlink
    // gives an empty path, which matches no device.
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& proc : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pid = proc.path().filename().string();
        // Only names made of digits are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;  // self, thread-self and the rest
        std::error_code fdEc;
        for (const auto& fd : std::filesystem::directory_iterator(proc.path() / "fd", fdEc)) {
            std::error_code linkEc;
            // A match needs the descriptor's target to equal the given path exactly, compared as a
            // path.
            if (std::filesystem::read_symlink(fd.path(), linkEc) == device)
                found.push_back(fd.path().string());
        }
    }
    return found;
}

// User and system time the process has spent, in clock ticks.
long CpuTicks(pid_t pid)
{
    // The second field of /proc/<pid>/stat is the command name in parentheses and may contain
    // spaces. Fields are therefore read after the last ')', skipping ") ", counting from 3; utime
    // is field 14 and stime field 15.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

TEST(Simulator, LeavesTheProgramsEndToTheProgramAlone)
{
    sim::SimulatedLine line(Registers);
    // The simulator holds only its own side of the pair, so before the test opens the port nothing
    // holds this end.
    EXPECT_EQ(Holders(line.Port()), std::vector<std::string>{});
    {
        TComPort port(line.Port(), TestLockDir());
        port.Open();
        // The one descriptor is the port just opened.
        EXPECT_EQ(Holders(line.Port()).size(), 1u);
        EXPECT_EQ(Exchange(port, Request, Answer.size()), Answer);
    }
    // Closing the port at the end of the block left no descriptor behind.
    EXPECT_EQ(Holders(line.Port()), std::vector<std::string>{});

    // With the end closed the simulator waits for the next opening; it does
    // not end and does not spin.
    const long before = CpuTicks(line.Process());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(line.Running());
    // Over that second the simulator must use less than half a second of CPU; a loop spinning on
    // the hang-up would use close to all of it.
    EXPECT_LT(CpuTicks(line.Process()) - before, ::sysconf(_SC_CLK_TCK) / 2);

    TComPort again(line.Port(), TestLockDir());
    again.Open();
    // Opening the end again gets answers as before.
    EXPECT_EQ(Exchange(again, Request, Answer.size()), Answer);
}

TEST(Simulator, HangingUpTakesTheLineAway)
{
    // No registers are needed: a hang-up sends no answer.
    sim::SimulatedLine line({"--mode", "hangup"});
    TComPort port(line.Port(), TestLockDir());
    port.Open();
    try {
        port.Write(Request.data(), static_cast<std::int32_t>(Request.size()));
    } catch (const EComPort&) {
        // The device may hang up on the request's first bytes, before the
        // write has seen all of them out.
    }
    // The simulator ends by itself after hanging up; once it has, the port's next query throws.
    ASSERT_TRUE(line.WaitForEnd(5000));
    EXPECT_THROW(port.InputCount(), EComPort);
}

}  // namespace
