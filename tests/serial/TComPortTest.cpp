// The port on a pseudo-terminal: the line it sets, the bytes it passes, its
// queue, its exclusive hold, its write bound and its failures.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "Failures.h"
#include "PtyFixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using TComPortOnPty = PtyFixture;

// On Open the port itself sets 8 data bits, no parity and one stop bit, with no hardware or
// software flow control, no input or output translation, and no echo or signals. It also sets VMIN
// = VTIME = 0, so a read returns whatever is queued without waiting.
TEST_F(TComPortOnPty, OpensRaw9600EightNoneOneWithoutFlowControl)
{
    TComPort port(Device, Locks.Path());
    port.Open();
    ASSERT_TRUE(port.Connected());

    termios t{};
    ASSERT_EQ(::tcgetattr(Probe, &t), 0);
    EXPECT_EQ(cfgetispeed(&t), speed_t{B9600});
    EXPECT_EQ(cfgetospeed(&t), speed_t{B9600});
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t{CS8});
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t{CREAD | CLOCAL});
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | PARMRK | IGNBRK |
                           BRKINT),
              0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST_F(TComPortOnPty, EveryByteValuePassesBothWaysUnchanged)
{
    TComPort port(Device, Locks.Path());
    port.Open();
    // 00, 0A, 0D, 11 (XON), 13 (XOFF), FF and every other value.
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

    // Bytes come in from the far side and are taken one at a time. Here 0x13 must not act as XOFF
    // and 0x0D must not become 0x0A, so any input translation or software flow control left on
    // would change or drop bytes.
    FarWrite(all);
    ASSERT_TRUE(WaitForCount(port, 256));
    Bytes in;
    for (int i = 0; i < 256; ++i) {
        std::uint8_t b = 0;
        ASSERT_EQ(port.Read(&b, 1), 1);
        in.push_back(b);
    }
    EXPECT_EQ(in, all);

    // The same 256 values go out in one call, which must report all 256 written. They must arrive
    // with no output processing, such as CR or LF expansion.
    EXPECT_EQ(port.Write(all.data(), 256), 256);
    EXPECT_EQ(FarRead(256), all);
    EXPECT_EQ(FarRead(1, 100), Bytes{}) << "nothing is added";
}

TEST_F(TComPortOnPty, InputCountCountsWithoutTakingAndReadsNeverWait)
{
    TComPort port(Device, Locks.Path());
    port.Open();
    EXPECT_EQ(port.InputCount(), 0);
    std::uint8_t b = 0xAA;
    // Timing both calls shows that neither waits for input. ReadStr also empties the text it was
    // given when there is nothing to take.
    auto start = Clock::now();
    EXPECT_EQ(port.Read(&b, 1), 0);
    Text text = u"old";
    EXPECT_EQ(port.ReadStr(text, 100), 0);
    EXPECT_EQ(text, u"");
    EXPECT_LT(Clock::now() - start, milliseconds(500)) << "a read of an empty queue returns at once";

    FarWrite({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_TRUE(WaitForCount(port, 10));
    EXPECT_EQ(port.InputCount(), 10);
    // The count is asked twice in a row and stays 10, so asking takes nothing from the queue.
    EXPECT_EQ(port.InputCount(), 10);

    std::uint8_t four[4] = {};
    EXPECT_EQ(port.Read(four, 4), 4);
    EXPECT_EQ(four[0], 1);
    EXPECT_EQ(four[3], 4);
    // Read takes bytes from the front in order: bytes 1 to 4 go and six remain.
    EXPECT_EQ(port.InputCount(), 6);
    EXPECT_EQ(port.ReadStr(text, 0), 0) << "a count of 0 takes nothing";
    EXPECT_EQ(port.InputCount(), 6);
    std::uint8_t rest[16] = {};
    EXPECT_EQ(port.Read(rest, 16), 6) << "up to count: what is queued";
    EXPECT_EQ(rest[5], 10);
    EXPECT_EQ(port.InputCount(), 0);
}

TEST_F(TComPortOnPty, TextGoesOutAndComesInOneBytePerCharacter)
{
    TComPort port(Device, Locks.Path());
    port.Open();
    const std::string setUp = "*****50,0,0,0,";
    // WriteStr returns the number of bytes sent: fourteen characters give fourteen bytes, and the
    // far side sees exactly those.
    EXPECT_EQ(port.WriteStr(u"*****50,0,0,0,"), 14);
    EXPECT_EQ(FarRead(14), Bytes(setUp.begin(), setUp.end()));
    EXPECT_EQ(FarRead(1, 100), Bytes{}) << "no line end";

    // A character outside ASCII still goes out as one byte. The seven characters of this text give
    // seven bytes, with U+0159 sent as 0xF8.
    EXPECT_EQ(port.WriteStr(u"P\u0159ijato"), 7);
    EXPECT_EQ(FarRead(7), (Bytes{'P', 0xF8, 'i', 'j', 'a', 't', 'o'}));

    FarWrite({'#', 'P', 0xF8, 'e', 0x00, '\r', '\n', 0xED, 0xFF});
    ASSERT_TRUE(WaitForCount(port, 9));
    Text text;
    // ReadStr takes at most its count and turns each byte into one character, so 0xF8 comes back
    // as U+0159. The next call asks for 100 and takes the five that are left.
    EXPECT_EQ(port.ReadStr(text, 4), 4);
    EXPECT_EQ(text, u"#P\u0159e");
    EXPECT_EQ(port.ReadStr(text, 100), 5);
    // The length of 5 keeps the leading NUL inside the expected text. 0xED comes back as U+00ED
    // and 0xFF as U+02D9.
    EXPECT_EQ(text, Text(u"\0\r\n\u00ED\u02D9", 5));
}

TEST_F(TComPortOnPty, IsHeldExclusivelyUntilReleased)
{
    {
        TComPort first(Device, Locks.Path());
        first.Open();
        EXPECT_EQ(ExclusiveFlag(), 1);
        EXPECT_NO_THROW(first.Open()) << "opening an open port does nothing";

        TComPort second(Device, Locks.Path());
        // While first holds the port, a second object on the same device fails to open with
        // EComPort and stays closed.
        EXPECT_THROW(second.Open(), EComPort);
        EXPECT_FALSE(second.Connected());
        // The second opener's failure leaves the first one's hold in place.
        EXPECT_EQ(ExclusiveFlag(), 1);
        // A non-blocking exclusive flock on the device fails, so the open port also holds such a
        // lock.
        EXPECT_NE(::flock(Probe, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(first.WriteStr(u"still mine"), 10);
        EXPECT_EQ(FarRead(10).size(), 10u);

        // Closing drops the exclusive flag, which lets the waiting second object open the same
        // device.
        first.Close();
        EXPECT_FALSE(first.Connected());
        EXPECT_EQ(ExclusiveFlag(), 0);
        EXPECT_NO_THROW(second.Open());
        EXPECT_EQ(ExclusiveFlag(), 1);
    }
    // Released with its owner: flag, lock and descriptor.
    EXPECT_EQ(ExclusiveFlag(), 0);
    EXPECT_EQ(::flock(Probe, LOCK_EX | LOCK_NB), 0);
    ::flock(Probe, LOCK_UN);
}

TEST_F(TComPortOnPty, AWriteThatCannotGoOutFailsWithinItsBound)
{
    TComPort port(Device, Locks.Path());
    port.Open();
    // The far side never reads: fill everything the line will hold. Room
    // comes free a little after a refusal, so fill until it stays refused.
    ::fcntl(Probe, F_SETFL, ::fcntl(Probe, F_GETFL) | O_NONBLOCK);
    const Bytes chunk(1024, 'x');
    // quiet counts the rounds in a row in which the terminal took no byte. Three such rounds, 20
    // ms apart, end the fill.
    for (int quiet = 0; quiet < 3;) {
        bool took = false;
        // A 1024-byte write is tried first; once it is refused, a single byte is tried, so the
        // last room under 1024 bytes is filled too.
        while (::write(Probe, chunk.data(), chunk.size()) > 0 || ::write(Probe, chunk.data(), 1) > 0)
            took = true;
        quiet = took ? 0 : quiet + 1;
        std::this_thread::sleep_for(milliseconds(20));
    }

    const std::uint8_t b = 0x0F;
    const auto start = Clock::now();
    // The port's write must give up with EComPort carrying the write code, ETIMEDOUT and the
    // matching message, rather than block.
    try {
        port.Write(&b, 1);
        FAIL() << "the write went through";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Code, ComPortFailure::WriteCode);
        EXPECT_EQ(e.ErrorCode, ETIMEDOUT);
        EXPECT_EQ(std::string(e.what()), "WriteFile function failed (Error: " + std::to_string(ETIMEDOUT) + ")");
    }
    const auto took = Clock::now() - start;
    // 100 ms for the byte + 1000 ms; a little more for a busy machine.
    EXPECT_GE(took, milliseconds(1050));
    EXPECT_LE(took, milliseconds(1100 + 500));

    // Once the far side reads again, so does the line.
    FarRead(1'000'000, 200);
    EXPECT_EQ(port.Write(&b, 1), 1);
}

TEST(TComPortOpening, FailsForAMissingDeviceOrANonTerminalAndStaysClosed)
{
    const struct {
        const char* device;
        int error;
    } cases[] = {{"/nonexistent/ttyVEK", ENOENT}, {"/dev/null", ENOTTY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        TComPort port(c.device, TestLockDir());
        try {
            port.Open();
            ADD_FAILURE() << "opened";
        } catch (const EComPort& e) {
            EXPECT_EQ(e.ErrorCode, c.error);
        }
        EXPECT_FALSE(port.Connected());
        // A port left closed by a failed Open also fails on InputCount, rather than reporting
        // zero.
        EXPECT_THROW(port.InputCount(), EComPort);
    }
}

TEST_F(TComPortOnPty, APulledLineFailsEveryOperationWithTheSystemsCode)
{
    TComPort port(Device, Locks.Path());
    port.Open();
    HangUp();

    // InputCount and both reads fail as the queue query, with its message, while both writes fail
    // with the write message. EIO is the system code in every case.
    const std::string queue = "ClearCommError function failed (Error: " + std::to_string(EIO) + ")";
    const std::string write = "WriteFile function failed (Error: " + std::to_string(EIO) + ")";
    std::uint8_t b = 0;
    Text text;
    const struct {
        const char* operation;
        std::function<void()> call;
        int code;
        std::string message;
    } cases[] = {
        {"InputCount", [&] { port.InputCount(); }, ComPortFailure::QueueCode, queue},
        // A hung-up read takes nothing; the query after it reports the line.
        {"Read", [&] { port.Read(&b, 1); }, ComPortFailure::QueueCode, queue},
        {"ReadStr", [&] { port.ReadStr(text, 5); }, ComPortFailure::QueueCode, queue},
        {"Write", [&] { port.Write(&b, 1); }, ComPortFailure::WriteCode, write},
        {"WriteStr", [&] { port.WriteStr(u"*****50,0,0,0,"); }, ComPortFailure::WriteCode, write},
    };
    // Every case runs on the same hung-up port, so each earlier failure must leave the port able
    // to fail the same way again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        try {
            c.call();
            ADD_FAILURE() << "no failure";
        } catch (const EComPort& e) {
            EXPECT_EQ(e.Code, c.code);
            EXPECT_EQ(e.ErrorCode, EIO);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
