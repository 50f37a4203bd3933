// Text <-> bytes through the Windows-1250 code page (Central and East
// European): one byte per character, both ways.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "PollHost.h"

namespace cp1250 {

// Bytes 0x00-0x7F are ASCII; 0x80-0xFF take the code page's characters. The
// five bytes the code page leaves unassigned become U+0080 + (byte - 0x80).
char16_t ToChar(std::uint8_t byte);
Text Decode(std::span<const std::uint8_t> bytes);

// The byte of each character; a character the code page lacks becomes '?'.
std::uint8_t ToByte(char16_t c);
std::vector<std::uint8_t> Encode(std::u16string_view text);

}  // namespace cp1250
