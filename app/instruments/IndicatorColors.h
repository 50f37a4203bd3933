// The unlit colours of the indicators, derived from their lit colours.
// Colours are 32-bit ARGB: alpha in the top byte, then red, green, blue.
#pragma once

#include <cstdint>

using Argb = std::uint32_t;

// A gauge's unlit segments: red, green and blue each x 0.22 to the nearest
// whole number, alpha kept (0xFF00FF00 gives red 0, green 56, blue 0).
Argb UnlitSegmentColor(Argb lit);

// An unlit LED: red, green and blue each divided by 3, remainder dropped,
// alpha kept (0xFF00FF00 gives red 0, green 85, blue 0).
Argb UnlitLedColor(Argb lit);
