// The simulated device's registers as the scenarios set them, and the frames
// that the program and the device exchange.
#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The word the device holds in input register reg (0 to 255): a spread of
// values with 0x7FFF at a few registers the gauges show.
std::uint16_t DeviceWord(int reg);

// Simulator options that load every register 0 to 255 with DeviceWord, and
// the converter's answer to the set-up string.
QStringList DeviceOptions();
inline constexpr const char* SetUpAnswer = "#QZ RS-485 9600bit/s OK";

// Function 4, as the window builds it from the low bytes of its three numbers.
Bytes Request(std::uint8_t address, std::uint8_t first, std::uint8_t count);
// The device's answer to a function-4 request for registers it has.
Bytes NormalAnswer(int first, int count, std::uint8_t address = 0x0F);

inline const Bytes SetUpString = {0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x35, 0x30,
                                  0x2C, 0x30, 0x2C, 0x30, 0x2C, 0x30, 0x2C};
