/*
 * Builds a hex log line, clamping count to the span's size so the reads stay within the buffer.
 */
#include "HexLine.h"

#include <algorithm>

Text HexLine(std::span<const std::uint8_t> bytes, std::int32_t count)
{
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    const std::size_t n = count <= 0 ? 0 : std::min(bytes.size(), static_cast<std::size_t>(count));
    Text line;
    line.reserve(3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        line += u' ';
        // High nibble first: 0x1F gives " 1F".
        line += Digits[bytes[i] >> 4];
        line += Digits[bytes[i] & 0x0F];
    }
    return line;
}
