// The poll logic with no window driving the real port against the simulated
// converter and VEK523: the log, the indicators and the bytes on the wire.
#include <cerrno>
#include <string>

#include "Failures.h"
#include "SampleDevice.h"
#include "SimulatedLine.h"
#include "TestLockDir.h"

namespace {

using sample::Bytes;

TEST(PollOverSimulatedLine, StartsUpPollsAndShowsTheRegisters)
{
    sim::SimulatedLine line(sample::SimOptions());
    TComPort port(line.Port(), TestLockDir());
    PollRig rig(port);
    sample::Panel panel(rig.Parts);

    sample::StartUp(rig);
    sample::Poll(rig);
    panel.ExpectShown();
    sample::Poll(rig);

    EXPECT_EQ(rig.Log.Lines, sample::LogOf(2));
    EXPECT_EQ(rig.Tmr.State, TPollMachine::StateSend);
    panel.ExpectShown();

    // Exactly these bytes went out: the set-up string and two requests.
    Bytes wire(sample::SetUp.begin(), sample::SetUp.end());
    wire.insert(wire.end(), sample::Request.begin(), sample::Request.end());
    wire.insert(wire.end(), sample::Request.begin(), sample::Request.end());
    EXPECT_EQ(line.Received(), wire);
}

TEST(PollOverSimulatedLine, SilenceGivesEmptyLinesAndThePollGoesOn)
{
    sim::SimulatedLine line({"--setup-answer", "", "--mode", "silent"});
    TComPort port(line.Port(), TestLockDir());
    PollRig rig(port);

    sample::StartUp(rig, 0);
    sample::Poll(rig, 0);
    sample::Poll(rig, 0);

    const std::vector<Text> log = {sample::Opening,  sample::SettingUp,  u"",
                                   sample::Sending,  sample::Hex(sample::Request), sample::Received(0), u"",
                                   sample::Sending,  sample::Hex(sample::Request), sample::Received(0), u""};
    EXPECT_EQ(rig.Log.Lines, log);
    EXPECT_EQ(rig.Tmr.State, TPollMachine::StateSend);
}

TEST(PollOverSimulatedLine, AFloodIsDrainedInPiecesWithoutLosingAByte)
{
    // Every request brings 5000 bytes: 00 01 .. FF 00 01 ..., more than RxBuf.
    constexpr int flood = 5000;
    sim::SimulatedLine line({"--setup-answer", "", "--mode", "flood:5000"});
    TComPort port(line.Port(), TestLockDir());
    PollRig rig(port);
    sample::StartUp(rig, 0);

    Bytes drained;
    for (int poll = 0; poll < 3; ++poll) {
        SCOPED_TRACE(poll);
        // A pty never reports more than 4095 waiting bytes.
        sample::Poll(rig, 4000);
        const std::size_t at = rig.Log.Lines.size() - 2;
        const Text& countLine = rig.Log.Lines[at];
        const std::string digits(countLine.begin() + 16, countLine.end() - 5);
        const int count = std::stoi(digits);
        EXPECT_GT(count, 0);
        EXPECT_LE(count, 4096);
        EXPECT_EQ(countLine, sample::Received(count));
        const Bytes took(rig.Machine.RxBuf.begin(), rig.Machine.RxBuf.begin() + count);
        EXPECT_EQ(rig.Log.Lines[at + 1], sample::Hex(took));
        drained.insert(drained.end(), took.begin(), took.end());
    }
    // What was drained is the stream as sent, in order, nothing missing.
    ASSERT_GE(drained.size(), std::size_t{flood});
    for (std::size_t i = 0; i < drained.size(); ++i)
        ASSERT_EQ(drained[i], static_cast<std::uint8_t>((i % flood) & 0xFFu)) << "byte " << i;
}

TEST(PollOverSimulatedLine, APulledLineFailsTheStepAndNothingElse)
{
    sim::SimulatedLine line({"--regs", "16=1", "--mode", "hangup", "--after", "1"});
    TComPort port(line.Port(), TestLockDir());
    PollRig rig(port);
    sample::StartUp(rig, 23);
    sample::Poll(rig);

    // The second request reaches the device, which then goes away.
    rig.Tick(TPollMachine::StateSend);
    ASSERT_TRUE(line.WaitForEnd(5000));
    const std::size_t lines = rig.Log.Lines.size();
    for (int tick = 0; tick < 2; ++tick) {
        try {
            rig.Machine.TimerTimer();
            ADD_FAILURE() << "the drain went through";
        } catch (const EComPort& e) {
            EXPECT_EQ(e.Code, ComPortFailure::QueueCode);
            EXPECT_EQ(e.ErrorCode, EIO);
        }
        EXPECT_EQ(rig.Tmr.State, TPollMachine::StateDrain) << "the step is tried again next tick";
        EXPECT_EQ(rig.Log.Lines.size(), lines) << "a failed step logs nothing";
    }
    const std::uint8_t b = 0;
    EXPECT_THROW(port.Write(&b, 1), EComPort);
}

}  // namespace
