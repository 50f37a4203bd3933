// The function-4 request and where a register's word lies in the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::size_t RequestLength = 8;
inline constexpr std::uint8_t ReadInputRegisters = 0x04;
// Offset of the first register word in an answer: address, function, byte count.
inline constexpr std::int64_t FirstWordOffset = 3;

// The least significant byte of the 32-bit two's-complement value.
constexpr std::uint8_t LowByte(std::int32_t value)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFu);
}

// Fills tx[0] .. tx[7]: address, 4, 0, first register, 0, count, CRC low, CRC high.
// tx must hold at least RequestLength bytes.
void BuildRequest(std::span<std::uint8_t> tx, std::int32_t address, std::int32_t firstRegister,
                  std::int32_t count);

// first <= reg < first + count, without overflow.
bool RegisterInBlock(std::int32_t first, std::int32_t count, std::int32_t reg);

// The big-endian word of register reg when the block starts at first; empty
// when its two bytes would not both lie inside rx. reg must not be below first.
std::optional<std::uint16_t> RegisterWord(std::span<const std::uint8_t> rx, std::int32_t first,
                                          std::int32_t reg);
