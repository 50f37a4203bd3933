/*
 * Builds the eight-byte read request and finds register words in an answer, both relative to the
 * same first register.
 */
#include "ModbusRequest.h"

#include "Crc16.h"

void BuildRequest(std::span<std::uint8_t> tx, std::int32_t address, std::int32_t firstRegister,
                  std::int32_t count)
{
    tx[0] = LowByte(address);
    tx[1] = ReadInputRegisters;
    // The high bytes of the start register and the count are fixed at 0, so each goes out as its
    // low byte alone.
    tx[2] = 0x00;
    tx[3] = LowByte(firstRegister);
    tx[4] = 0x00;
    tx[5] = LowByte(count);
    const std::uint16_t crc = crc16::Over(tx.first(6));
    // The CRC goes low byte first, the Modbus RTU order.
    tx[6] = static_cast<std::uint8_t>(crc & 0xFFu);
    tx[7] = static_cast<std::uint8_t>(crc >> 8);
}

bool RegisterInBlock(std::int32_t first, std::int32_t count, std::int32_t reg)
{
    return first <= reg && std::int64_t{reg} < std::int64_t{first} + count;
}

std::optional<std::uint16_t> RegisterWord(std::span<const std::uint8_t> rx, std::int32_t first,
                                          std::int32_t reg)
{
    // Example: first 10 and reg 12 give offset 3 + 4 = 7, so rx must hold at least 9 bytes.
    const std::int64_t at = FirstWordOffset + 2 * (std::int64_t{reg} - first);
    if (at < 0 || at + 1 >= static_cast<std::int64_t>(rx.size()))
        return std::nullopt;
    const auto i = static_cast<std::size_t>(at);
    return static_cast<std::uint16_t>(rx[i] << 8 | rx[i + 1]);
}
