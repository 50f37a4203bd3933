// Which device a port name opens.
#pragma once

#include <string>

// "COMn", n from 1, is /dev/ttyS(n-1): COM1 is /dev/ttyS0. Any other name is
// taken as the path of the device itself.
std::string DevicePathFor(const std::string& port);
