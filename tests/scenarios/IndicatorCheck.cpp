/*
 * Works out what each gauge and LED should show after a drain and compares that with what they do
 * show. ReadIndicators takes the current values. ExpectedIndicators starts from an earlier
 * reading. For each indicator whose "tag" register lies in the polled block, it overwrites that
 * value with one decoded from the register's word in the receive buffer. IndicatorDifferences
 * names every mismatch.
 */
#include "IndicatorCheck.h"

#include <algorithm>
#include <optional>

#include "TILLed.h"
#include "TILSegmentGauge.h"

namespace {

// The big-endian word of reg in rxBuf; none outside the block or past the buffer.
std::optional<std::uint16_t> Word(const std::vector<std::uint8_t>& rxBuf, std::int64_t first,
                                  std::int64_t count, std::int64_t reg)
{
    if (reg < first || reg >= first + count)
        return std::nullopt;
    // Register data starts after three header bytes, two bytes per register. With first 16,
    // register 18 sits at 3 + 2 * 2 = 7 and reads rxBuf[7] << 8 | rxBuf[8].
    const std::int64_t at = 3 + 2 * (reg - first);
    // Both bytes must lie inside the buffer, so at + 1 equal to the size is already too far.
    if (at + 1 >= static_cast<std::int64_t>(rxBuf.size()))
        return std::nullopt;
    return static_cast<std::uint16_t>(rxBuf[static_cast<std::size_t>(at)] << 8 |
                                      rxBuf[static_cast<std::size_t>(at + 1)]);
}

}  // namespace

IndicatorValues ReadIndicators(const QWidget& window)
{
    IndicatorValues values;
    for (const TILSegmentGauge* gauge : window.findChildren<TILSegmentGauge*>())
        values[gauge->objectName()] = gauge->Value();
    for (const TILLed* led : window.findChildren<TILLed*>())
        values[led->objectName()] = led->Value() ? 1.0 : 0.0;
    return values;
}

IndicatorValues ExpectedIndicators(const QWidget& window, const std::vector<std::uint8_t>& rxBuf,
                                   std::int32_t firstRegister, std::int32_t count,
                                   const IndicatorValues& before)
{
    IndicatorValues expected = before;
    for (const TILSegmentGauge* gauge : window.findChildren<TILSegmentGauge*>()) {
        const auto word = Word(rxBuf, firstRegister, count, gauge->property("tag").toInt());
        if (!word)
            continue;
        double value = 0;
        // 0x7FFF expects 999999 before the clamp. Names containing ILSegmentGaugeMH take the word
        // unsigned. Any other gauge reads it as signed tenths, so 0xFFF6 gives -10 / 10.0 = -1.0.
        if (*word == 0x7FFF)
            value = 999999.0;
        else if (gauge->objectName().contains(QStringLiteral("ILSegmentGaugeMH")))
            value = *word;
        else
            value = static_cast<std::int16_t>(*word) / 10.0;
        // The clamp means an out-of-range word, or the 999999 case, expects the gauge's Min or
        // Max.
        expected[gauge->objectName()] = std::clamp(value, gauge->Min(), gauge->Max());
    }
    for (const TILLed* led : window.findChildren<TILLed*>()) {
        const auto word = Word(rxBuf, firstRegister, count, led->property("tag").toInt());
        // The LED is on when its word shares a bit with the helpContext mask; a mask of 0 gives 0.
        if (word)
            expected[led->objectName()] = (*word & led->property("helpContext").toInt()) != 0 ? 1.0 : 0.0;
    }
    return expected;
}

QString IndicatorDifferences(const IndicatorValues& shown, const IndicatorValues& expected)
{
    QString differences;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // An indicator missing from shown reads as -1e300 and is reported with that value.
        const double got = shown.value(it.key(), -1e300);
        if (got != it.value())
            differences += QStringLiteral("%1 shows %2, not %3; ").arg(it.key()).arg(got).arg(it.value());
    }
    // Only expected's keys are walked, so indicators present only in shown are caught by this
    // count alone.
    if (shown.size() != expected.size())
        differences += QStringLiteral("%1 indicators, not %2").arg(shown.size()).arg(expected.size());
    return differences;
}
