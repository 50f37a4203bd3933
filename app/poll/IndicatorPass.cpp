// The indicator pass: every component in creation order, bound by name.
#include <string_view>

#include "Failures.h"
#include "ModbusRequest.h"
#include "PollMachine.h"

namespace {

constexpr std::string_view GaugeMarker = "ILSegmentGauge";
constexpr std::string_view WholeGaugeMarker = "ILSegmentGaugeMH";
constexpr std::string_view LedMarker = "ILLed";

// Register words of 0x7FFF show as this, which the gauges clamp to their maximum.
constexpr std::uint16_t OutOfRangeWord = 0x7FFF;
constexpr double OutOfRangeValue = 999999.0;

ISegmentGauge& AsGauge(IComponent& c)
{
    if (ISegmentGauge* g = c.AsSegmentGauge())
        return *g;
    throw EInvalidCast();
}

ILed& AsLed(IComponent& c)
{
    if (ILed* l = c.AsLed())
        return *l;
    throw EInvalidCast();
}

double TenthsValue(std::uint16_t word)
{
    if (word == OutOfRangeWord)
        return OutOfRangeValue;
    const int signedWord = word >= 0x8000 ? int{word} - 0x10000 : int{word};
    return signedWord / 10.0;
}

double WholeValue(std::uint16_t word)
{
    return word == OutOfRangeWord ? OutOfRangeValue : static_cast<double>(word);
}

}  // namespace

void TPollMachine::IndicatorPass()
{
    IComponentList& owned = Host.Owned();
    // The word of register reg, read against the spin values as they stand now;
    // none when reg is outside the polled block or past RxBuf.
    auto wordOf = [this](std::int32_t reg) -> std::optional<std::uint16_t> {
        const std::int32_t first = Host.SpinEditReg1().Value();
        const std::int32_t count = Host.SpinEditN().Value();
        if (!RegisterInBlock(first, count, reg))
            return std::nullopt;
        return RegisterWord(RxBuf, first, reg);
    };

    const std::int32_t n = owned.ComponentCount();
    for (std::int32_t k = 0; k < n; ++k) {
        IComponent& c = owned.Components(k);
        const std::string name = c.Name();
        if (name.find(GaugeMarker) != std::string::npos) {
            ISegmentGauge& g = AsGauge(c);
            if (auto w = wordOf(c.Tag()))
                g.SetValue(TenthsValue(*w));
        }
        if (name.find(WholeGaugeMarker) != std::string::npos) {
            ISegmentGauge& g = AsGauge(c);
            if (auto w = wordOf(c.Tag()))
                g.SetValue(WholeValue(*w));
        }
        if (name.find(LedMarker) != std::string::npos) {
            ILed& l = AsLed(c);
            if (auto w = wordOf(c.Tag()))
                l.SetValue((std::uint32_t{*w} & static_cast<std::uint32_t>(c.HelpContext())) != 0);
        }
    }
}
