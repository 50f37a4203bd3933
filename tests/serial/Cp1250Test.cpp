/*
 * Compares the cp1250 byte conversions with the system's iconv CP1250 converter for all 256 bytes,
 * then checks Decode and Encode on a short sample both ways, and that characters outside the code
 * page encode as '?'. Bytes the system cannot convert must still map to one character each and
 * convert back to the same byte.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>

#include "Cp1250.h"

namespace {

// The system's own conversion of one byte, none where it has no character.
std::optional<char16_t> SystemChar(std::uint8_t byte)
{
    // The converter is opened and closed for each byte, so every conversion starts from a fresh
    // converter; opening fails when the system has no CP1250 at all.
    const iconv_t cd = iconv_open("UTF-16LE", "CP1250");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    std::size_t il = 1, ol = sizeof out;
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // A byte counts as assigned only when iconv succeeds and exactly two of the four output bytes
    // were used, that is one UTF-16 unit; ol goes from 4 to 2 in that case.
    if (r == static_cast<std::size_t>(-1) || ol != 2)
        return std::nullopt;
    // UTF-16LE puts the low byte first, so output bytes 0D 01 give U+010D.
    return static_cast<char16_t>(out[0] | (out[1] << 8));
}

TEST(Cp1250, EveryByteAgreesWithTheSystemsCodePage)
{
    // If this byte gives no character, the converter is taken to be missing and the whole test
    // skips instead of failing.
    if (!SystemChar(0xE8))
        GTEST_SKIP() << "the system has no CP1250 converter";
    int unassigned = 0;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        if (const auto expected = SystemChar(byte))
            EXPECT_EQ(cp1250::ToChar(byte), *expected) << "byte " << b;
        else {
            // Unassigned bytes still give one character each, and come back.
            ++unassigned;
            // An unassigned byte maps to the character with the same number, which is what lets
            // ToByte turn it back into the same byte.
            EXPECT_EQ(cp1250::ToChar(byte), char16_t(byte)) << "byte " << b;
        }
        EXPECT_EQ(cp1250::ToByte(cp1250::ToChar(byte)), byte) << "byte " << b;
    }
    EXPECT_EQ(unassigned, 5);
}

TEST(Cp1250, TextIsOneByteToOneCharacterBothWays)
{
    const std::vector<std::uint8_t> bytes = {'#', 'P', 0xF8, 'e', 0x00, 0x0D, 0x0A, 0x9A, 0xFF};
    // The explicit length 9 keeps the embedded NUL; built from the literal alone, the Text would
    // stop at the \0 after 'e'.
    const Text text(u"#P\u0159e\0\r\n\u0161\u02D9", 9);
    EXPECT_EQ(cp1250::Decode(bytes), text);
    EXPECT_EQ(cp1250::Encode(text), bytes);
}

TEST(Cp1250, CharactersTheCodePageLacksGoOutAsQuestionMarks)
{
    // Each UTF-16 unit gives one byte: U+1F600 is a surrogate pair, so the six units a, à, 中, two
    // halves and z become 'a', four '?' and 'z'.
    EXPECT_EQ(cp1250::Encode(u"a\u00E0\u4E2D\U0001F600z"),
              (std::vector<std::uint8_t>{'a', '?', '?', '?', '?', 'z'}));
}

}  // namespace
