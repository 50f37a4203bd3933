// The number in a spin box: its text read as a signed 32-bit integer, and the
// step of its arrows. No Qt.
#pragma once

#include <cstdint>
#include <string_view>

// An optional sign followed by decimal digits, with blanks around them
// ignored. Anything else (an empty text, a lone sign, a fraction, a number
// outside the signed 32-bit range) reads 0.
std::int32_t SpinTextValue(std::u16string_view text);

// value + steps in 32-bit two's complement: past the top of the range it goes
// on from the bottom (2147483647 + 1 is -2147483648) and the reverse.
std::int32_t SpinStep(std::int32_t value, int steps);
