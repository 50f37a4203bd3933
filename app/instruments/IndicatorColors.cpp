#include "IndicatorColors.h"

#include <initializer_list>

namespace {

template <typename Channel>
Argb MapChannels(Argb colour, Channel channel)
{
    Argb out = colour & 0xFF000000u;
    for (int shift : {16, 8, 0})
        out |= (channel((colour >> shift) & 0xFFu) & 0xFFu) << shift;
    return out;
}

}  // namespace

Argb UnlitSegmentColor(Argb lit)
{
    // c x 22 / 100, halves rounded up, in whole numbers; never above 56.
    return MapChannels(lit, [](Argb c) { return (c * 22u + 50u) / 100u; });
}

Argb UnlitLedColor(Argb lit)
{
    return MapChannels(lit, [](Argb c) { return c / 3u; });
}
