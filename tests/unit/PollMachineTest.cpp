// The step machine against fakes: the whole tick sequence, the pause gate,
// failures in every operation and the receive drain's edges.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "HexLine.h"
#include "PollMachine.h"

namespace {

// These are the exact bytes the state-10 step writes to set up the converter.
const std::vector<std::uint8_t> SetUpBytes = {0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x35, 0x30,
                                              0x2C, 0x30, 0x2C, 0x30, 0x2C, 0x30, 0x2C};
// This is the frame BuildRequest gives for the spin values 15, 16 and 64.
const std::vector<std::uint8_t> StartRequest = {0x0F, 0x04, 0x00, 0x10, 0x00, 0x40, 0xF1, 0x11};

// A complete answer to the start request: 64 register words with word k = k.
std::vector<std::uint8_t> CompleteAnswer()
{
    // The header is address 0x0F, function 0x04 and a byte count of 128 (64 words). With the two
    // final bytes the answer totals 3 + 128 + 2 = 133 bytes, the count the log reports.
    std::vector<std::uint8_t> a = {0x0F, 0x04, 128};
    for (int k = 0; k < 64; ++k) {
        a.push_back(0);
        a.push_back(static_cast<std::uint8_t>(k));
    }
    a.push_back(0xAA);
    a.push_back(0x55);
    return a;
}

Text Count(int n)
{
    // The decimal digits of n are widened into Text one char at a time to build the count line for
    // n bytes.
    const std::string d = std::to_string(n);
    return u"Pøijata odpovìï " + Text(d.begin(), d.end()) + u" byte";
}

class PollMachineTest : public ::testing::Test {
protected:
    PollMachineTest() { Machine.SizeBuffers(); }

    void Tick(int times = 1)
    {
        // TimerTimer is called directly, one call per tick, so the test alone decides how many
        // ticks pass.
        for (int i = 0; i < times; ++i)
            Machine.TimerTimer();
    }
    // Runs the start-up (three ticks) with a converter that answers "#OK".
    void StartUp()
    {
        // The first tick opens the port (0 to 10) and the second writes the set-up bytes (10 to
        // 11). The queued "#OK" is read on the third tick (11 to 20). The log and written bytes
        // are then cleared, so a test sees only what its polls produce.
        Tick(2);
        Host.Port.Queue({'#', 'O', 'K'});
        Tick();
        ASSERT_EQ(Host.Tmr.State, TPollMachine::StateSend);
        Host.Log.Lines.clear();
        Host.Port.Written.clear();
    }

    FakeHost Host;
    TPollMachine Machine{Host};
};

TEST_F(PollMachineTest, FromStartUpThroughTwoPollsTheLogAndTheWireAreExact)
{
    EXPECT_TRUE(Machine.RxBuf.size() == 4096 && Machine.TxBuf.size() == 256);
    Tick();  // state 0
    EXPECT_TRUE(Host.Port.Opened);
    EXPECT_EQ(Host.Tmr.State, 10);
    Tick();  // state 10
    EXPECT_EQ(Host.Port.Written, SetUpBytes);
    EXPECT_EQ(Host.Tmr.State, 11);
    Host.Port.Queue({'#', 'O', 'K'});
    Tick();  // state 11
    EXPECT_EQ(Host.Tmr.State, 20);
    Host.Port.Written.clear();

    const auto answer = CompleteAnswer();
    // Each poll takes four ticks: 20 writes the request, 21 drains the queued answer, 22 moves on,
    // and 29 returns to 20 without writing anything.
    for (int poll = 0; poll < 2; ++poll) {
        Tick();  // 20: request
        EXPECT_EQ(Host.Port.Written, StartRequest);
        // WriteCalls is never cleared, so after poll p it must be 8 * (p + 1). That count shows
        // each of the eight bytes goes out in its own call.
        EXPECT_EQ(Host.Port.WriteCalls, 8 * (poll + 1)) << "one write call per byte";
        Host.Port.Written.clear();
        Host.Port.Queue(answer);
        Tick();  // 21: drain
        EXPECT_EQ(Host.Tmr.State, 22);
        Tick();  // 22
        EXPECT_EQ(Host.Tmr.State, 29);
        Tick();  // 29
        EXPECT_EQ(Host.Tmr.State, 20);
        EXPECT_TRUE(Host.Port.Written.empty());
    }

    // Each of the 133 answer bytes takes three characters, so the hex line is 399 long.
    const Text answerHex = HexLine(answer, 133);
    EXPECT_EQ(answerHex.size(), 399u);
    const std::vector<Text> expected = {
        u"Otevírám COM1",
        u"Nastavuji pøevodník QZ na RS-485 9600bit/s",
        u"OK",
        u"Odesílám CMD4", u" 0F 04 00 10 00 40 F1 11", Count(133), answerHex,
        u"Odesílám CMD4", u" 0F 04 00 10 00 40 F1 11", Count(133), answerHex,
    };
    EXPECT_EQ(Host.Log.Lines, expected);
    EXPECT_TRUE(Host.Tmr.On);
}

TEST_F(PollMachineTest, ConverterAnswerLosesItsFirstCharacter)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        Text line;
    } cases[] = {
        {{}, u""},
        {{'A'}, u""},
        {{'#', 'O', 'K'}, u"OK"},
        {{'#', 'a', 0, 'b', '\r', '\n', 'c'}, Text(u"a\0b\r\nc", 6)},
    };
    for (const Case& c : cases) {
        FakeHost host;
        TPollMachine m(host);
        m.SizeBuffers();
        m.TimerTimer();
        m.TimerTimer();
        host.Port.Queue(c.bytes);
        m.TimerTimer();
        ASSERT_EQ(host.Log.Lines.size(), 3u);
        EXPECT_EQ(host.Log.Lines[2], c.line);
        EXPECT_EQ(host.Tmr.State, 20);
        EXPECT_TRUE(host.Port.Incoming.empty());
    }
}

TEST_F(PollMachineTest, NoAnswerLogsZeroAndAnEmptyLineAndKeepsRxBuf)
{
    StartUp();
    Machine.RxBuf[3] = 0x12;
    // After StartUp, ticks at 20 and 21 drain an empty queue. The step logs count 0 and an empty
    // hex line and leaves the byte already in RxBuf[3] alone.
    Tick(2);
    EXPECT_EQ(Host.Log.Lines, (std::vector<Text>{u"Odesílám CMD4", u" 0F 04 00 10 00 40 F1 11", Count(0), u""}));
    EXPECT_EQ(Machine.RxBuf[3], 0x12);
    EXPECT_EQ(Host.Tmr.State, 22);
}

TEST_F(PollMachineTest, PauseHoldsOnlyAtTheEndOfAPoll)
{
    // Pressed during 20, 21 or 22: that poll finishes, then the machine holds.
    for (int pressedAfter = 0; pressedAfter < 3; ++pressedAfter) {
        FakeHost host;
        TPollMachine m(host);
        m.SizeBuffers();
        // Each run starts at 20, and the pause goes down before the first, second or third tick.
        // All three runs still finish the poll at 29, then hold there.
        host.Tmr.State = TPollMachine::StateSend;
        for (int t = 0; t < 3; ++t) {
            if (t == pressedAfter)
                host.Pause.IsDown = true;
            m.TimerTimer();
        }
        EXPECT_EQ(host.Tmr.State, 29);
        host.Port.Written.clear();
        for (int t = 0; t < 10; ++t)
            m.TimerTimer();
        EXPECT_EQ(host.Tmr.State, 29);
        EXPECT_TRUE(host.Port.Written.empty());

        host.Pause.IsDown = false;
        // After release, the first tick only moves 29 to 20, and the second tick writes the
        // request.
        m.TimerTimer();  // passes the gate
        EXPECT_TRUE(host.Port.Written.empty());
        m.TimerTimer();  // sends
        EXPECT_EQ(host.Port.Written, StartRequest);
    }
}

TEST_F(PollMachineTest, PauseDuringStartUpHoldsNeitherStartUpNorTheFirstPoll)
{
    Host.Pause.IsDown = true;
    // With the pause down from the start, four ticks still write the 14 set-up bytes and the first
    // 8-byte request. This holds even though no converter answer was queued for state 11.
    Tick(4);
    EXPECT_EQ(Host.Port.Written.size(), SetUpBytes.size() + StartRequest.size());
    Tick(3);
    EXPECT_EQ(Host.Tmr.State, 29);
    Tick(5);
    EXPECT_EQ(Host.Tmr.State, 29);
}

TEST_F(PollMachineTest, StatesWithoutAStepDoNothing)
{
    // Ticks in states that have no step leave the state unchanged and produce no log line or
    // write.
    for (std::int32_t state : {5, 12, 30, -1, 1000}) {
        Host.Tmr.State = state;
        Tick(3);
        EXPECT_EQ(Host.Tmr.State, state);
    }
    EXPECT_TRUE(Host.Log.Lines.empty());
    EXPECT_TRUE(Host.Port.Written.empty());
}

TEST_F(PollMachineTest, OpeningFailureIsLoggedAndStopsTheTimerWithoutLeavingTheStep)
{
    // The opening step catches its own failure. It logs the cannot-open line, switches the timer
    // off and keeps state 0, so nothing reaches the caller.
    Host.Port.FailOp = FakePort::Op::Open;
    EXPECT_NO_THROW(Tick());
    EXPECT_EQ(Host.Log.Lines, (std::vector<Text>{u"Otevírám COM1", u"COM1 nelze otevøít"}));
    EXPECT_FALSE(Host.Tmr.On);
    EXPECT_EQ(Host.Tmr.State, 0);
    EXPECT_TRUE(Host.Port.Written.empty());
}

// Every failure of the opening step's guarded block, whatever its kind and
// wherever it comes from, ends in the line "COM1 nelze otevøít" and the stopped
// timer; nothing leaves the tick.
struct OpenFailureCase {
    // The name labels the case, both through PrintTo and through the test-name generator passed to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    std::optional<FakePort::Failure> openFails;  // what Open throws, if anything
    std::optional<int> failingAdd;               // the append that fails, if any
    std::vector<Text> log;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.name; }

class OpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailure, EndsInTheCannotOpenLineAndTheStoppedTimer)
{
    const OpenFailureCase& c = GetParam();
    FakeHost host;
    TPollMachine m(host);
    m.SizeBuffers();
    if (c.openFails) {
        host.Port.FailOp = FakePort::Op::Open;
        host.Port.FailWith = *c.openFails;
    }
    host.Log.FailingAdd = c.failingAdd;
    EXPECT_NO_THROW(m.TimerTimer());
    EXPECT_EQ(host.Log.Lines, c.log);
    EXPECT_FALSE(host.Tmr.On);
    EXPECT_EQ(host.Tmr.State, 0);
    EXPECT_TRUE(host.Port.Written.empty());
    EXPECT_FALSE(host.Port.Opened);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, OpenFailure,
    ::testing::Values(
        OpenFailureCase{"OutOfMemoryWhileOpening", FakePort::Failure::OutOfMemory, {},
                        {u"Otevírám COM1", u"COM1 nelze otevøít"}},
        OpenFailureCase{"OtherFailureWhileOpening", FakePort::Failure::Plain, {},
                        {u"Otevírám COM1", u"COM1 nelze otevøít"}},
        OpenFailureCase{"NonStandardFailureWhileOpening", FakePort::Failure::NotAnException, {},
                        {u"Otevírám COM1", u"COM1 nelze otevøít"}},
        OpenFailureCase{"OpeningLineFails", {}, 0, {u"COM1 nelze otevøít"}}),
    [](const auto& param) { return std::string(param.param.name); });

// The cases whose failing append is the failure expect exactly this what() text from
// std::bad_alloc.
const std::string OutOfMemory = std::bad_alloc().what();

// A failure raised by an operation leaves the tick; the state and the log
// are as the step left them, and the next tick repeats the step. A failing
// append counts like any other failure, so where a step writes its next
// state relative to its log lines shows here.
struct FailureCase {
    const char* name;
    std::int32_t state;
    std::optional<FakePort::Op> op;  // the port operation that fails, if any
    // This is how many calls of the failing operation succeed before one throws. For example,
    // RequestFifthByte passes 4 and leaves 4 bytes written.
    int failAfter;
    std::string message;
    std::int32_t stateAfter;
    std::vector<Text> log;
    std::size_t written;             // bytes on the wire after the failed tick
    std::optional<int> failingAdd;   // the append that fails, if any
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StepFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StepFailure, LeavesTheStateAsTheStepWroteIt)
{
    const FailureCase& c = GetParam();
    FakeHost host;
    TPollMachine m(host);
    m.SizeBuffers();
    host.Tmr.State = c.state;
    // Five queued bytes give the count and read operations data to work on, so the chosen
    // operation is reached.
    host.Port.Queue({1, 2, 3, 4, 5});
    host.Port.FailOp = c.op;
    host.Port.FailAfter = c.failAfter;
    host.Log.FailingAdd = c.failingAdd;
    try {
        m.TimerTimer();
        FAIL() << "no failure left the tick";
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_EQ(host.Tmr.State, c.stateAfter);
    EXPECT_EQ(host.Log.Lines, c.log);
    EXPECT_EQ(host.Port.Written.size(), c.written);
    // A failure that escapes the tick leaves the timer running, unlike an opening failure.
    EXPECT_TRUE(host.Tmr.On);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, StepFailure,
    ::testing::Values(
        FailureCase{"SetUpWrite", 10, FakePort::Op::WriteStr, 0, "WriteFile function failed (Error: 5)", 10,
                    {u"Nastavuji pøevodník QZ na RS-485 9600bit/s"}, 0, {}},
        FailureCase{"AnswerCount", 11, FakePort::Op::InputCount, 0, "ClearCommError function failed (Error: 5)", 11,
                    {}, 0, {}},
        FailureCase{"AnswerRead", 11, FakePort::Op::ReadStr, 0, "ReadFile function failed (Error: 5)", 11, {}, 0, {}},
        FailureCase{"RequestFirstByte", 20, FakePort::Op::Write, 0, "WriteFile function failed (Error: 5)", 20, {}, 0, {}},
        FailureCase{"RequestFifthByte", 20, FakePort::Op::Write, 4, "WriteFile function failed (Error: 5)", 20, {}, 4, {}},
        FailureCase{"DrainCount", 21, FakePort::Op::InputCount, 2, "ClearCommError function failed (Error: 5)", 21,
                    {}, 0, {}},
        FailureCase{"DrainRead", 21, FakePort::Op::Read, 3, "ReadFile function failed (Error: 5)", 21, {}, 0, {}},
        // The set-up line comes before the string is written.
        FailureCase{"SetUpLine", 10, {}, 0, OutOfMemory, 10, {}, 0, 0},
        FailureCase{"AnswerLine", 11, {}, 0, OutOfMemory, 11, {}, 0, 0},
        FailureCase{"RequestSentLine", 20, {}, 0, OutOfMemory, 20, {}, 8, 0},
        FailureCase{"RequestHexLine", 20, {}, 0, OutOfMemory, 20, {u"Odesílám CMD4"}, 8, 1},
        FailureCase{"DrainCountLine", 21, {}, 0, OutOfMemory, 21, {}, 0, 0},
        FailureCase{"DrainHexLine", 21, {}, 0, OutOfMemory, 21, {Count(5)}, 0, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PollMachineTest, AFailedRequestIsRebuiltAndWrittenWholeAtTheNextTick)
{
    StartUp();
    Host.Port.FailOp = FakePort::Op::Write;
    // Three bytes get out before the fourth write throws. The next tick must not resume from byte
    // four.
    Host.Port.FailAfter = 3;
    EXPECT_THROW(Tick(), EComPort);
    EXPECT_EQ(Host.Port.Written, std::vector<std::uint8_t>(StartRequest.begin(), StartRequest.begin() + 3));
    Host.Port.FailOp.reset();
    Host.Port.Written.clear();
    // The retry rebuilds the frame from the spin values, so the changed address appears as the
    // first byte, and a full poll log follows.
    Host.Addr.V = 1;  // the spin values are read afresh
    Tick();
    EXPECT_EQ(Host.Port.Written.size(), 8u);
    EXPECT_EQ(Host.Port.Written[0], 0x01);
    EXPECT_EQ(Host.Log.Lines.at(0), u"Odesílám CMD4");
    EXPECT_EQ(Host.Tmr.State, 21);
}

TEST_F(PollMachineTest, AFailedDrainDrainsAgainFromIndexZero)
{
    Host.Tmr.State = 21;
    Host.Port.Queue({0xA1, 0xA2, 0xA3, 0xA4});
    Host.Port.FailOp = FakePort::Op::Read;
    // The two bytes already taken are lost. The next drain starts again at RxBuf[0], reads A3 and
    // A4 there, and logs a count of 2.
    Host.Port.FailAfter = 2;  // two bytes taken, the third read fails
    EXPECT_THROW(Tick(), EComPort);
    Host.Port.FailOp.reset();
    Tick();
    EXPECT_EQ(Host.Log.Lines, (std::vector<Text>{Count(2), u" A3 A4"}));
    EXPECT_EQ(Machine.RxBuf[0], 0xA3);
    EXPECT_EQ(Host.Tmr.State, 22);
}

TEST_F(PollMachineTest, AFailingIndicatorPassFindsTheStateAlreadyAt22)
{
    Host.Parts.Add("ILSegmentGauge1", FakeComponent::Kind::Gauge, 17);
    Host.Parts.Add("LabelILLed", FakeComponent::Kind::Other, 16);
    Host.Parts.Add("ILLed1", FakeComponent::Kind::Led, 16, 256);
    // Register 17's word in CompleteAnswer is 1, shown as 0.1. "LabelILLed" then makes the pass
    // throw before it reaches ILLed1.
    Host.Tmr.State = 21;
    Host.Port.Queue(CompleteAnswer());
    try {
        Tick();
        FAIL() << "the pass did not fail";
    } catch (const EInvalidCast& e) {
        EXPECT_STREQ(e.what(), "Invalid class typecast");
    }
    // The drain writes 22 before running the pass, so the throw leaves 22. Both log lines are
    // already there.
    EXPECT_EQ(Host.Tmr.State, 22);
    EXPECT_EQ(Host.Log.Lines.size(), 2u);
    EXPECT_DOUBLE_EQ(Host.Parts.Get("ILSegmentGauge1").Gauge.V, 0.1);  // visited before the failure
    EXPECT_EQ(Host.Parts.Get("ILLed1").Led.V, false);                   // never reached
    // These two ticks reach 20 without throwing, so the step for state 22 does not run the pass
    // again.
    Tick(2);
    EXPECT_EQ(Host.Tmr.State, 20) << "the poll cycle goes on";
}

TEST_F(PollMachineTest, MoreThan4096QueuedBytesAreTakenOverTwoDrainsAndNoneIsLost)
{
    std::vector<std::uint8_t> flood(5000);
    for (std::size_t i = 0; i < flood.size(); ++i)
        flood[i] = static_cast<std::uint8_t>(i * 7);
    Host.Tmr.State = 21;
    Host.Port.Queue(flood);
    // A single drain takes at most 4096 bytes, the size of RxBuf, and leaves the other 904 queued
    // in order.
    Tick();
    EXPECT_EQ(Host.Log.Lines.at(0), Count(4096));
    EXPECT_EQ(Host.Log.Lines.at(1), HexLine(flood, 4096));
    EXPECT_EQ(Host.Port.Incoming.size(), 904u);

    Host.Log.Lines.clear();
    // A full cycle passes before the next drain, so tick 20's request puts two lines first. The
    // second drain's count and hex lines are therefore at indices 2 and 3.
    Tick(3);  // 22, 29, 20
    Host.Port.Queue({0xEE});
    Tick();   // 21
    std::vector<std::uint8_t> rest(flood.begin() + 4096, flood.end());
    rest.push_back(0xEE);
    // The 904 leftover bytes and the newly queued 0xEE are drained together, in order, as 905
    // bytes.
    EXPECT_EQ(Host.Log.Lines.at(2), Count(905));
    EXPECT_EQ(Host.Log.Lines.at(3), HexLine(rest, 905));
    EXPECT_TRUE(Host.Port.Incoming.empty());
}

TEST_F(PollMachineTest, AReadThatDeliversNothingEndsTheDrain)
{
    Host.Tmr.State = 21;
    Host.Port.Queue({1, 2, 3});
    // Reads that deliver nothing end the drain at count 0, even with three bytes queued. RxBuf is
    // left untouched.
    Host.Port.ReadDeliversNothing = true;
    Tick();
    EXPECT_EQ(Host.Log.Lines, (std::vector<Text>{Count(0), u""}));
    EXPECT_EQ(Machine.RxBuf[0], 0);
    EXPECT_EQ(Host.Tmr.State, 22);
}

TEST_F(PollMachineTest, APartialAnswerIsFinishedInFrontOfTheNextOne)
{
    StartUp();
    const auto answer = CompleteAnswer();
    Tick();
    Host.Port.Queue(std::vector<std::uint8_t>(answer.begin(), answer.begin() + 50));
    // Only the first 50 bytes of the answer have arrived when the drain runs, so it logs 50.
    Tick();
    EXPECT_EQ(Host.Log.Lines.at(2), Count(50));
    Host.Port.Queue(std::vector<std::uint8_t>(answer.begin() + 50, answer.end()));
    Tick(3);
    Host.Port.Queue(answer);
    Tick();
    // The next drain takes the 83 leftover bytes in front of the new 133-byte answer, 216 in all,
    // and logs that count at index 6.
    EXPECT_EQ(Host.Log.Lines.at(6), Count(83 + 133));
}

}  // namespace
