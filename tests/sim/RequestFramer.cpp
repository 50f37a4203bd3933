/*
 * Buffers the bytes the program writes and cuts frames off their front. Feed only appends. Next
 * returns the set-up string when the buffer starts with it, otherwise an eight-byte request whose
 * CRC holds, otherwise it drops one byte and tries again.
 */
#include "RequestFramer.h"

#include <algorithm>

#include "ModbusCrc.h"

namespace sim {

void RequestFramer::Feed(std::span<const std::uint8_t> bytes)
{
    Pending.insert(Pending.end(), bytes.begin(), bytes.end());
}

std::optional<Frame> RequestFramer::Next()
{
    while (!Pending.empty()) {
        // A buffer holding only the start of the set-up string, such as "***", waits for more
        // bytes rather than being dropped one byte at a time.
        const std::size_t common = std::min(Pending.size(), SetUpString.size());
        if (std::equal(Pending.begin(), Pending.begin() + static_cast<std::ptrdiff_t>(common),
                       SetUpString.begin())) {
            if (Pending.size() < SetUpString.size())
                return std::nullopt;
            const auto end = Pending.begin() + static_cast<std::ptrdiff_t>(SetUpString.size());
            Frame f{Frame::SetUp, {Pending.begin(), end}};
            Pending.erase(Pending.begin(), end);
            return f;
        }
        if (Pending.size() < RequestLength)
            return std::nullopt;
        const auto end = Pending.begin() + static_cast<std::ptrdiff_t>(RequestLength);
        if (oracle::CrcHolds(std::span(Pending).first(RequestLength))) {
            Frame f{Frame::Request, {Pending.begin(), end}};
            Pending.erase(Pending.begin(), end);
            return f;
        }
        Pending.erase(Pending.begin());
    }
    return std::nullopt;
}

}  // namespace sim
