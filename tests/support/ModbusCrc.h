// Modbus RTU CRC-16, bit by bit: the tests' and the simulator's own, kept
// apart from the program's table-driven one so that each checks the other.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace oracle {

// The CRC of the bytes, started at start (0xFFFF for a Modbus frame): per
// byte, XOR it in, then eight times shift right by one bit and XOR 0xA001
// when the bit shifted out was 1.
inline std::uint16_t ModbusCrc(std::span<const std::uint8_t> bytes, std::uint16_t start = 0xFFFF)
{
    std::uint16_t crc = start;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001u)
                             : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// The frame with its CRC appended, low byte first.
inline std::vector<std::uint8_t> WithCrc(std::vector<std::uint8_t> frame)
{
    const std::uint16_t crc = ModbusCrc(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFFu));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

// Whether the last two bytes are the CRC of the rest, low byte first.
inline bool CrcHolds(std::span<const std::uint8_t> frame)
{
    if (frame.size() < 3)
        return false;
    const std::uint16_t crc = ModbusCrc(frame.first(frame.size() - 2));
    return frame[frame.size() - 2] == (crc & 0xFFu) && frame[frame.size() - 1] == (crc >> 8);
}

}  // namespace oracle
