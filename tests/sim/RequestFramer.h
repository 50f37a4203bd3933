// Splits the bytes the program writes into the converter's set-up string and
// Modbus RTU requests of eight bytes (address, function, four data bytes, CRC).
// Bytes that are neither are passed over one at a time until a frame whose CRC
// holds begins, so a stray byte never puts the device out of step.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr std::string_view SetUpString = "*****50,0,0,0,";
inline constexpr std::size_t RequestLength = 8;

struct Frame {
    enum Kind { SetUp, Request } kind;
    std::vector<std::uint8_t> bytes;
};

class RequestFramer {
public:
    void Feed(std::span<const std::uint8_t> bytes);
    // The next whole frame, or none while more bytes are needed.
    std::optional<Frame> Next();
    // The line has been quiet: an unfinished frame will not be finished.
    void Silence() { Pending.clear(); }
    bool HasPending() const { return !Pending.empty(); }

private:
    std::vector<std::uint8_t> Pending;
};

}  // namespace sim
