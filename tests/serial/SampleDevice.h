// The simulated VEK523 that the windowless poll tests run against: its
// register map, its converter's answer, and what the log and the indicators
// must then show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ModbusCrc.h"
#include "PollRig.h"

namespace sample {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int First = 16;
inline constexpr int Count = 64;

// Register r's word: a few that test the conversions, 100 + r elsewhere.
inline std::uint16_t Word(int r)
{
    switch (r) {
    case 16: return 1234;    // 123.4
    case 17: return 0xFFFB;  // -0.5
    case 18: return 0x7FFF;  // out of range: 999999
    case 19: return 0x0006;  // bits 1 and 2
    case 64: return 54321;   // whole number, unsigned
    case 79: return 0x8000;  // -3276.8
    default: return static_cast<std::uint16_t>(100 + r);
    }
}

// The converter answers "#Převodník OK" (Windows-1250 bytes); the log shows
// it without its first character.
inline const char* const SetUpAnswer = "#P\\xF8evodn\\xEDk OK";
inline constexpr std::int32_t SetUpAnswerLength = 13;
inline const Text SetUpAnswerLine = u"P\u0159evodn\u00EDk OK";

inline std::vector<std::string> SimOptions()
{
    std::string regs = std::to_string(First) + "=";
    for (int r = First; r < First + Count; ++r)
        regs += std::to_string(Word(r)) + (r + 1 < First + Count ? "," : "");
    return {"--regs", regs, "--setup-answer", SetUpAnswer};
}

inline const Bytes Request = {0x0F, 0x04, 0x00, 0x10, 0x00, 0x40, 0xF1, 0x11};
inline const std::string SetUp = "*****50,0,0,0,";

inline Bytes Answer()
{
    Bytes a = {0x0F, 0x04, 2 * Count};
    for (int r = First; r < First + Count; ++r) {
        a.push_back(static_cast<std::uint8_t>(Word(r) >> 8));
        a.push_back(static_cast<std::uint8_t>(Word(r) & 0xFFu));
    }
    return oracle::WithCrc(a);
}

inline Text Hex(const Bytes& bytes)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    Text line;
    for (const std::uint8_t b : bytes) {
        line += u' ';
        line += digits[b >> 4];
        line += digits[b & 0xF];
    }
    return line;
}

inline const Text Opening = u"Otevírám COM1";
inline const Text SettingUp = u"Nastavuji pøevodník QZ na RS-485 9600bit/s";
inline const Text Sending = u"Odesílám CMD4";

inline Text Received(int count)
{
    const std::string digits = std::to_string(count);
    return u"Pøijata odpovìï " + Text(digits.begin(), digits.end()) + u" byte";
}

// The log of the start-up and `polls` polls of a device that answers.
inline std::vector<Text> LogOf(int polls)
{
    std::vector<Text> log = {Opening, SettingUp, SetUpAnswerLine};
    for (int i = 0; i < polls; ++i)
        log.insert(log.end(), {Sending, Hex(Request), Received(133), Hex(Answer())});
    return log;
}

// Indicators as a window would bind them, one of each kind.
struct Panel {
    static constexpr auto Gauge = FakeComponent::Kind::Gauge;
    static constexpr auto Led = FakeComponent::Kind::Led;

    explicit Panel(FakeComponents& c)
        : Tenths(c.Add("ILSegmentGauge1", Gauge, 16).Gauge),
          Negative(c.Add("ILSegmentGauge2", Gauge, 17).Gauge),
          OutOfRange(c.Add("ILSegmentGauge3", Gauge, 18).Gauge),
          BitOn(c.Add("ILLed1", Led, 19, 0x0004).Led),
          BitOff(c.Add("ILLed2", Led, 19, 0x0001).Led),
          Whole(c.Add("ILSegmentGaugeMH17", Gauge, 64).Gauge),
          Lowest(c.Add("ILSegmentGauge4", Gauge, 79).Gauge),
          Middle(c.Add("ILSegmentGauge5", Gauge, 40).Gauge),
          Outside(c.Add("ILSegmentGauge6", Gauge, 80).Gauge)
    {
    }

    void ExpectShown() const
    {
        EXPECT_DOUBLE_EQ(Tenths.V, 123.4);
        EXPECT_DOUBLE_EQ(Negative.V, -0.5);
        EXPECT_DOUBLE_EQ(OutOfRange.V, 99999.0);  // 999999 held as the panel's maximum
        EXPECT_TRUE(BitOn.V);
        EXPECT_FALSE(BitOff.V);
        EXPECT_DOUBLE_EQ(Whole.V, 54321.0);
        EXPECT_DOUBLE_EQ(Lowest.V, -3276.8);
        EXPECT_DOUBLE_EQ(Middle.V, 14.0);
        EXPECT_EQ(Outside.Writes, 0) << "register 80 lies outside the polled block";
    }

    FakeGauge& Tenths;
    FakeGauge& Negative;
    FakeGauge& OutOfRange;
    FakeLed& BitOn;
    FakeLed& BitOff;
    FakeGauge& Whole;
    FakeGauge& Lowest;
    FakeGauge& Middle;
    FakeGauge& Outside;
};

// Ticks 0, 10 and 11, waiting for the converter's answer before the third.
inline void StartUp(PollRig& rig, std::int32_t answerLength = SetUpAnswerLength)
{
    rig.Tick(TPollMachine::StateOpen);
    ASSERT_TRUE(rig.Port.Connected()) << "the port did not open";
    rig.Tick(TPollMachine::StateSetUp);
    if (answerLength > 0)
        ASSERT_TRUE(rig.AwaitBytes(answerLength)) << "no answer from the converter";
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    rig.Tick(TPollMachine::StateAnswer);
}

// One poll, four ticks, waiting for `expected` bytes (or 300 ms for none)
// before the drain.
inline void Poll(PollRig& rig, std::int32_t expected = 133)
{
    rig.Tick(TPollMachine::StateSend);
    if (expected > 0)
        ASSERT_TRUE(rig.AwaitBytes(expected)) << "the device did not answer";
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    rig.Tick(TPollMachine::StateDrain);
    rig.Tick(TPollMachine::StateSettle);
    rig.Tick(TPollMachine::StatePause);
}

}  // namespace sample
