/*
 * Maps a port name to the device it opens: "COMn" with n from 1 becomes /dev/ttyS(n-1), and any
 * other name is returned unchanged as a path.
 */
#include "PortName.h"

#include <charconv>
#include <string_view>

std::string DevicePathFor(const std::string& port)
{
    constexpr std::string_view prefix = "COM";
    const std::string_view name = port;
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
        const std::string_view digits = name.substr(prefix.size());
        unsigned number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Only digits that fill the whole rest and make a number of at least 1 qualify: COM3 gives
        // /dev/ttyS2, while COM0, COM1x and numbers too large for unsigned are taken as paths.
        if (error == std::errc() && end == digits.data() + digits.size() && digits.front() != '+' &&
            number >= 1)
            return "/dev/ttyS" + std::to_string(number - 1);
    }
    return port;
}
