// The request bytes, the CRC over TxBuf, register words and the hex log line.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "HexLine.h"
#include "ModbusCrc.h"
#include "ModbusRequest.h"
#include "PollMachine.h"
#include "FakeHost.h"

namespace {

// A request case holds the address, first-register and count spin values, plus the six bytes
// expected before the CRC.
struct RequestCase {
    std::int32_t addr, reg1, count;
    std::array<std::uint8_t, 6> head;
};

class RequestBytes : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestBytes, LowBytesOfTheSpinValuesThenTheCrcLowByteFirst)
{
    const RequestCase c = GetParam();
    std::array<std::uint8_t, 8> tx{};
    // Only the low byte of each spin value reaches the frame. For example, -1 becomes 0xFF, 256
    // becomes 0x00, a count of 300 becomes 0x2C and register 272 becomes 0x10. The register and
    // count high bytes are 0x00 in every case.
    BuildRequest(tx, c.addr, c.reg1, c.count);
    const std::vector<std::uint8_t> head(c.head.begin(), c.head.end());
    EXPECT_EQ(std::vector<std::uint8_t>(tx.begin(), tx.begin() + 6), head);
    // The test computes the CRC independently over the six head bytes. The frame must carry it low
    // byte first in tx[6], then the high byte in tx[7].
    const std::uint16_t crc = oracle::ModbusCrc(head);
    EXPECT_EQ(tx[6], crc & 0xFF);
    EXPECT_EQ(tx[7], crc >> 8);
}

INSTANTIATE_TEST_SUITE_P(
    SpinValues, RequestBytes,
    ::testing::Values(RequestCase{15, 16, 64, {0x0F, 0x04, 0x00, 0x10, 0x00, 0x40}},
                      RequestCase{-1, 16, 64, {0xFF, 0x04, 0x00, 0x10, 0x00, 0x40}},
                      RequestCase{256, 16, 64, {0x00, 0x04, 0x00, 0x10, 0x00, 0x40}},
                      RequestCase{15, 16, 300, {0x0F, 0x04, 0x00, 0x10, 0x00, 0x2C}},
                      RequestCase{15, 16, 0, {0x0F, 0x04, 0x00, 0x10, 0x00, 0x00}},
                      RequestCase{15, 272, 64, {0x0F, 0x04, 0x00, 0x10, 0x00, 0x40}},
                      RequestCase{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                                  -256, {0x00, 0x04, 0x00, 0xFF, 0x00, 0x00}}));

TEST(RequestBytes, StartValuesGiveTheKnownFrame)
{
    std::array<std::uint8_t, 8> tx{};
    BuildRequest(tx, 15, 16, 64);
    // The start values 15, 16 and 64 give exactly the bytes PollMachineTest expects on the wire
    // for its StartRequest.
    EXPECT_EQ(tx, (std::array<std::uint8_t, 8>{0x0F, 0x04, 0x00, 0x10, 0x00, 0x40, 0xF1, 0x11}));
}

TEST(WindowCrc16, CoversTheLeadingBytesOfTxBufAndNeverReadsPastIt)
{
    FakeHost host;
    TPollMachine m(host);
    m.SizeBuffers();
    const std::string digits = "123456789";
    std::copy(digits.begin(), digits.end(), m.TxBuf.begin());
    // Crc16(n) covers the first n bytes of TxBuf. A count of zero or less gives the start value
    // 0xFFFF, and a count above the 256-byte buffer is held to 256.
    EXPECT_EQ(m.Crc16(9), 0x4B37);
    EXPECT_EQ(m.Crc16(0), 0xFFFF);
    EXPECT_EQ(m.Crc16(-1), 0xFFFF);
    EXPECT_EQ(m.Crc16(std::numeric_limits<std::int32_t>::min()), 0xFFFF);
    // Beyond the 256 bytes the CRC is that of the whole buffer.
    EXPECT_EQ(m.Crc16(100000), m.Crc16(256));
    EXPECT_EQ(m.Crc16(std::numeric_limits<std::int32_t>::max()), m.Crc16(256));
}

TEST(RegisterWords, BigEndianAtThreePlusTwiceTheOffset)
{
    std::vector<std::uint8_t> rx(4096, 0);
    rx[5] = 0x12;
    rx[6] = 0x34;
    // For first 16 and reg 17, the word is read big-endian from bytes 5 and 6, giving 0x1234.
    EXPECT_EQ(RegisterWord(rx, 16, 17), 0x1234);
    rx[3] = 0xFF;
    rx[4] = 0xFE;
    EXPECT_EQ(RegisterWord(rx, 16, 16), 0xFFFE);
    // Offset 2045 uses bytes 4093 and 4094: the last word inside.
    rx[4093] = 0xAB;
    rx[4094] = 0xCD;
    EXPECT_EQ(RegisterWord(rx, 0, 2045), 0xABCD);
    // Offset 2046 would need bytes 4095 and 4096. Byte 4096 is past the 4096-byte buffer, so the
    // result is nullopt, as it is for any empty buffer.
    EXPECT_EQ(RegisterWord(rx, 0, 2046), std::nullopt);
    EXPECT_EQ(RegisterWord(rx, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()),
              std::nullopt);
    EXPECT_EQ(RegisterWord({}, 16, 16), std::nullopt);
}

TEST(RegisterWords, BlockRangeIsComputedWithoutOverflow)
{
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t first, count, reg;
        bool in;
    } cases[] = {
        {16, 64, 16, true},   {16, 64, 79, true},     {16, 64, 80, false},   {16, 64, 15, false},
        {16, 0, 16, false},   {16, -5, 16, false},    {20, 64, 19, false},   {272, 64, 79, false},
        {Max - 10, 100, Max, true}, {Min, Max, -2, true}, {Min, Max, 16, false}, {Min + 1000, Max, 16, true}, {Max, Max, Max, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegisterInBlock(c.first, c.count, c.reg), c.in) << c.first << " " << c.count << " " << c.reg;
}

TEST(HexLines, SpaceAndTwoUpperCaseDigitsPerByte)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::int32_t count;
        Text line;
    } cases[] = {
        {{}, 0, u""},
        {{0x0A}, 1, u" 0A"},
        {{0xFF}, 1, u" FF"},
        {{0x05}, 1, u" 05"},
        {{0x0F, 0x04, 0x00, 0x10, 0x00, 0x40, 0xF1, 0x11}, 8, u" 0F 04 00 10 00 40 F1 11"},
        {{0xAB, 0xCD}, 1, u" AB"},
        {{0xAB}, 0, u""},
        {{0xAB}, -3, u""},
        {{0xAB, 0xCD}, 99, u" AB CD"},  // never past the buffer
    };
    // HexLine writes a space and two upper-case digits per byte. A count of zero or less gives an
    // empty line, and a count past the buffer's end stops at the last byte.
    for (const Case& c : cases)
        EXPECT_EQ(HexLine(c.bytes, c.count), c.line);
}

TEST(HexLines, AFullReceiveBufferIsOneLineOfThreeCharactersPerByte)
{
    // Byte i holds i modulo 256, so the line starts " 00 01 02 03" and the last of the 4096 bytes
    // prints " FF".
    std::vector<std::uint8_t> rx(4096);
    for (std::size_t i = 0; i < rx.size(); ++i)
        rx[i] = static_cast<std::uint8_t>(i);
    const Text line = HexLine(rx, 4096);
    ASSERT_EQ(line.size(), 3u * 4096);
    EXPECT_EQ(line.find(u'\n'), Text::npos);
    EXPECT_EQ(line.substr(0, 12), u" 00 01 02 03");
    EXPECT_EQ(line.substr(3 * 4095), u" FF");
}

}  // namespace
