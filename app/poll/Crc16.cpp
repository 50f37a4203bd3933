/*
 * Byte-wise table CRC over a span; an empty span returns the start value 0xFFFF.
 */
#include "Crc16.h"

namespace crc16 {

std::uint16_t Over(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ Table[(crc ^ b) & 0xFFu]);
    return crc;
}

}  // namespace crc16
