// CRC-16 of Modbus RTU: reflected polynomial 0xA001, start 0xFFFF, no final XOR.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace crc16 {

// Entry i: i shifted right eight times, XORed with 0xA001 after each shift
// that pushed out a 1.
constexpr std::array<std::uint16_t, 256> MakeTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < table.size(); ++i) {
        unsigned value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ 0xA001u : value >> 1;
        table[i] = static_cast<std::uint16_t>(value);
    }
    return table;
}

inline constexpr std::array<std::uint16_t, 256> Table = MakeTable();

static_assert(Table[0] == 0x0000 && Table[1] == 0xC0C1 && Table[255] == 0x4040);

// The CRC over all of bytes, one table lookup per byte.
std::uint16_t Over(std::span<const std::uint8_t> bytes);

}  // namespace crc16
