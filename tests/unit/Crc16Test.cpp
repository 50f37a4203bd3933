#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "Crc16.h"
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
    for (unsigned i = 0; i < 256; ++i) {
        unsigned v = i;
        for (int b = 0; b < 8; ++b)
            v = (v & 1) ? (v >> 1) ^ 0xA001 : v >> 1;
        EXPECT_EQ(crc16::Table[i], v) << i;
    }
}
