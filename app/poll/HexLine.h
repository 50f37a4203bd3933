// The hex log line: " XX" per byte, upper case, nothing else.
#pragma once

#include <cstdint>
#include <span>

#include "PollHost.h"

// The line for bytes[0] .. bytes[count - 1]; empty for a count of 0 or less.
// A count beyond the buffer stops at its end.
Text HexLine(std::span<const std::uint8_t> bytes, std::int32_t count);
