#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "Crc16.h"
#include "ModbusCrc.h"
#include "ModbusRequest.h"

TEST(Crc16, CheckValueOverTheNineDigits)
{
    constexpr std::string_view digits = "123456789";
    std::array<std::uint8_t, 9> bytes{};
    for (std::size_t i = 0; i < digits.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(digits[i]);
    EXPECT_EQ(crc16::Over(bytes), 0x4B37);
}

TEST(Crc16, NoBytesGivesTheStartValue)
{
    EXPECT_EQ(crc16::Over({}), 0xFFFF);
}

TEST(Crc16, TableFollowsTheBitwiseRule)
{
    EXPECT_EQ(crc16::Table[0], 0x0000);
    EXPECT_EQ(crc16::Table[1], 0xC0C1);
    EXPECT_EQ(crc16::Table[255], 0x4040);
    // Entry i is i after eight shift-and-XOR steps: the bitwise CRC of one
    // zero byte started at i.
    constexpr std::array<std::uint8_t, 1> zero{};
    for (unsigned i = 0; i < 256; ++i)
        EXPECT_EQ(crc16::Table[i], oracle::ModbusCrc(zero, static_cast<std::uint16_t>(i))) << i;
}
