// The indicator pass: binding by name, register and mask, over RxBuf.
#include <gtest/gtest.h>

#include <limits>

#include "FakeHost.h"
#include "PollMachine.h"

namespace {

using Kind = FakeComponent::Kind;

// Each test gets a fresh FakeHost and a TPollMachine bound to it. The tests then put register
// words straight into RxBuf and call IndicatorPass directly, with no port and no timer involved.
class IndicatorPassTest : public ::testing::Test {
protected:
    // SizeBuffers has to run before any test touches RxBuf, because SetWord and std::fill index
    // into it and the buffers start out empty.
    IndicatorPassTest() { Machine.SizeBuffers(); }

    // Puts word at the place of register reg for a block starting at first.
    void SetWord(std::int32_t first, std::int32_t reg, std::uint16_t word)
    {
        // A block's words start after three header bytes, two bytes per register. For example,
        // first 16 and reg 17 give index 3 + 2 * 1 = 5, so the high byte goes to 5 and the low
        // byte to 6.
        const auto i = static_cast<std::size_t>(3 + 2 * (reg - first));
        Machine.RxBuf[i] = static_cast<std::uint8_t>(word >> 8);
        Machine.RxBuf[i + 1] = static_cast<std::uint8_t>(word & 0xFF);
    }

    // Host is declared before Machine, so it is built first and already exists when Machine takes
    // it in its initializer.
    FakeHost Host;
    TPollMachine Machine{Host};
};

TEST_F(IndicatorPassTest, WordsShowAsSignedTenthsUnsignedWholesAndMaskedBits)
{
    // Each case gives a raw word, what a plain gauge shows (signed tenths), what an MH gauge shows
    // (the unsigned whole value), and whether an LED with mask 256 lights. For example, 0x8000
    // gives -3276.8 but 32768, while 0x7FFF shows 99999 in both gauges.
    struct Case {
        std::uint16_t word;
        double tenths, whole;
        bool led;
    } cases[] = {
        {0x0000, 0.0, 0, false},        {0x0001, 0.1, 1, false},
        {0x00FF, 25.5, 255, false},     {0x0102, 25.8, 258, true},
        {0x7FFE, 3276.6, 32766, true},  {0x7FFF, 99999, 99999, true},
        {0x8000, -3276.8, 32768, false}, {0xFFFF, -0.1, 65535, true},
        {0x0100, 25.6, 256, true},
    };
    // All three parts read register 17, which sits at bytes 5 and 6 when SetWord places it for a
    // block starting at 16.
    auto& tenths = Host.Parts.Add("ILSegmentGauge1", Kind::Gauge, 17);
    auto& whole = Host.Parts.Add("ILSegmentGaugeMH17", Kind::Gauge, 17);
    auto& led = Host.Parts.Add("ILLed1", Kind::Led, 17, 256);
    for (const Case& c : cases) {
        SetWord(16, 17, c.word);
        Machine.IndicatorPass();
        EXPECT_EQ(tenths.Gauge.V, c.tenths) << std::hex << c.word;
        EXPECT_EQ(whole.Gauge.V, c.whole) << std::hex << c.word;
        EXPECT_EQ(led.Led.V, c.led) << std::hex << c.word;
    }
}

TEST_F(IndicatorPassTest, WholeNumberGaugeIsWrittenTwiceAndEndsWithTheWholeValue)
{
    // Register 79 is offset 63 in a block starting at 16, so its word sits at bytes 129 and 130.
    // The last check confirms the high byte 0x01 is at 129.
    auto& whole = Host.Parts.Add("ILSegmentGaugeMH20", Kind::Gauge, 79);
    SetWord(16, 79, 0x0102);
    Machine.IndicatorPass();
    EXPECT_EQ(whole.Gauge.V, 258);
    EXPECT_EQ(whole.Gauge.Changes, 2);  // 25.8, then 258
    EXPECT_EQ(Machine.RxBuf[129], 0x01);
}

TEST_F(IndicatorPassTest, MasksWithoutALowBitNeverLight)
{
    // Word 0xFFFF has all 16 low bits set. Mask 0 has no bits, and 65536 has none within the low
    // 16, so those two stay dark. Mask -1 shares every bit, so it lights.
    auto& zero = Host.Parts.Add("ILLed1", Kind::Led, 16, 0);
    auto& high = Host.Parts.Add("ILLed2", Kind::Led, 16, 65536);
    auto& negative = Host.Parts.Add("ILLed3", Kind::Led, 16, -1);
    SetWord(16, 16, 0xFFFF);
    Machine.IndicatorPass();
    EXPECT_FALSE(zero.Led.V);
    EXPECT_FALSE(high.Led.V);
    EXPECT_TRUE(negative.Led.V);
}

TEST_F(IndicatorPassTest, OnlyRegistersOfThePolledBlockAreWritten)
{
    // Each case gives the block's first register and count, plus which of the registers 16, 17 and
    // 79 the pass must write.
    struct Case {
        std::int32_t first, count;
        std::vector<std::int32_t> written;
    } cases[] = {
        {16, 64, {16, 17, 79}},
        {16, 0, {}},
        {16, -1, {}},
        {20, 64, {79}},
        {272, 64, {}},
        {16, 300, {16, 17, 79}},
        {17, 63, {17, 79}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        TPollMachine m(host);
        m.SizeBuffers();
        // Filling RxBuf with 0x11 makes every written gauge non-zero. A gauge the pass skips keeps
        // its initial 0, and the check at the end relies on that difference.
        std::fill(m.RxBuf.begin(), m.RxBuf.end(), 0x11);
        host.Reg1.V = c.first;
        host.N.V = c.count;
        for (std::int32_t reg : {16, 17, 79})
            host.Parts.Add("ILSegmentGauge" + std::to_string(reg), Kind::Gauge, reg);
        m.IndicatorPass();
        for (std::int32_t reg : {16, 17, 79}) {
            const bool expected = std::find(c.written.begin(), c.written.end(), reg) != c.written.end();
            EXPECT_EQ(host.Parts.Get("ILSegmentGauge" + std::to_string(reg)).Gauge.V != 0.0, expected)
                << "first " << c.first << " count " << c.count << " register " << reg;
        }
    }
}

TEST_F(IndicatorPassTest, SpinValuesAreReadWholeAtThePass)
{
    // The request carried 16 (272's low byte); the pass places the block at 272.
    auto& g = Host.Parts.Add("ILSegmentGauge1", Kind::Gauge, 273);
    // The block start is read from the Reg1 spin as a whole value, so register 273 is offset 1 and
    // maps to bytes 5 and 6. The word 25 then shows as 2.5 in tenths.
    Host.Reg1.V = 272;
    SetWord(272, 273, 25);
    Machine.IndicatorPass();
    EXPECT_DOUBLE_EQ(g.Gauge.V, 2.5);
}

TEST_F(IndicatorPassTest, MarkersAreCaseSensitiveAndMayStandAnywhere)
{
    // The LED marker is found inside a longer name, so "xxILLed" is written. The lower-case
    // "ilLed" and "PanelRight" match no marker and are left alone.
    auto& prefixed = Host.Parts.Add("xxILLed", Kind::Led, 16, 1);
    auto& lower = Host.Parts.Add("ilLed", Kind::Other, 16, 1);  // binds nothing, so no cast fails
    auto& panel = Host.Parts.Add("PanelRight", Kind::Other, 16, 1);
    SetWord(16, 16, 1);
    EXPECT_NO_THROW(Machine.IndicatorPass());
    EXPECT_TRUE(prefixed.Led.V);
    (void)lower;
    (void)panel;
}

TEST_F(IndicatorPassTest, AMisclassedMarkedComponentStopsEveryPassAtItself)
{
    // "LabelILLed" carries the LED marker but is Kind::Other, so the pass throws EInvalidCast on
    // reaching it. Parts added before it are written and parts after it are not, and this holds on
    // both passes.
    auto& before = Host.Parts.Add("ILLed1", Kind::Led, 16, 1);
    Host.Parts.Add("LabelILLed", Kind::Other, 16, 1);
    auto& after = Host.Parts.Add("ILLed2", Kind::Led, 16, 1);
    auto& gaugeAsLed = Host.Parts.Add("ILSegmentGauge9", Kind::Led, 16);
    SetWord(16, 16, 1);
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_THROW(Machine.IndicatorPass(), EInvalidCast);
    EXPECT_TRUE(before.Led.V);
    EXPECT_FALSE(after.Led.V);
    EXPECT_FALSE(gaugeAsLed.Led.V);
}

TEST_F(IndicatorPassTest, WordsPastRxBufAreNotWrittenAndExtremeSpinValuesAreSafe)
{
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    // With every byte set to 0x22, a written MH gauge reads 0x2222. A gauge outside RxBuf or
    // outside the block keeps 0.
    std::fill(Machine.RxBuf.begin(), Machine.RxBuf.end(), 0x22);
    struct Case {
        std::int32_t first, count, reg;
        bool written;
    } cases[] = {
        {-2029, 3000, 16, true},   // offset 2045: bytes 4093 and 4094
        {-2030, 3000, 16, false},  // offset 2046: would need byte 4096
        {Min, Max, -2, false},     // in the block, far past RxBuf
        {Max - 10, 100, Max, true},  // first + count beyond 32 bits
        {Max, Max, Max, true},
    };
    for (const Case& c : cases) {
        FakeHost host;
        TPollMachine m(host);
        m.SizeBuffers();
        std::fill(m.RxBuf.begin(), m.RxBuf.end(), 0x22);
        host.Reg1.V = c.first;
        host.N.V = c.count;
        auto& g = host.Parts.Add("ILSegmentGaugeMH1", Kind::Gauge, c.reg);
        m.IndicatorPass();
        // The expected value depends on two things: the block range computed without 32-bit
        // wraparound, and RegisterWord refusing any word whose second byte would fall at index
        // 4096 or beyond.
        EXPECT_EQ(g.Gauge.V, c.written ? 0x2222 : 0.0) << c.first << " " << c.count << " " << c.reg;
    }
}

TEST_F(IndicatorPassTest, AnExceptionAnswerIsReadAsData)
{
    auto& g = Host.Parts.Add("ILSegmentGaugeMH17", Kind::Gauge, 16);
    auto& next = Host.Parts.Add("ILSegmentGaugeMH18", Kind::Gauge, 17);
    SetWord(16, 17, 1234);
    // The pass never checks the function byte. Offset 0 still maps to bytes 3 and 4 of the copied
    // frame, so register 16 reads 0xC2C1.
    const std::uint8_t exception[] = {0x0F, 0x84, 0x02, 0xC2, 0xC1};
    std::copy(std::begin(exception), std::end(exception), Machine.RxBuf.begin());
    Machine.IndicatorPass();
    // The copy only covered bytes 0 to 4, so register 17's bytes 5 and 6 still hold the 1234 that
    // SetWord put there.
    EXPECT_EQ(g.Gauge.V, 0xC2C1);
    EXPECT_EQ(next.Gauge.V, 1234);  // what the buffer held before
}

}  // namespace
