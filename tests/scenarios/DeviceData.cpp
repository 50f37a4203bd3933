/*
 * Builds the register contents that the simulator options load and the function-4 request and
 * answer frames that the scenarios compare against, with every register word taken from
 * DeviceWord.
 */
#include "DeviceData.h"

#include "ModbusCrc.h"

std::uint16_t DeviceWord(int reg)
{
    if (reg == 17 || reg == 31 || reg == 50 || reg == 66)
        return 0x7FFF;
    // The mask keeps the low 16 bits, so register 0 gives 0x1234, register 1 gives 0xB06B and
    // register 2 gives 0x4EA2.
    return static_cast<std::uint16_t>((reg * 0x9E37u + 0x1234u) & 0xFFFFu);
}

QStringList DeviceOptions()
{
    QStringList words;
    for (int reg = 0; reg < 256; ++reg)
        words << QString::number(DeviceWord(reg));
    return {"--regs", "0=" + words.join(','), "--setup-answer", SetUpAnswer};
}

Bytes Request(std::uint8_t address, std::uint8_t first, std::uint8_t count)
{
    return oracle::WithCrc({address, 0x04, 0x00, first, 0x00, count});
}

Bytes NormalAnswer(int first, int count, std::uint8_t address)
{
    // The byte count is twice the register count, so it stays exact only up to 127 registers.
    Bytes frame = {address, 0x04, static_cast<std::uint8_t>(2 * count)};
    for (int reg = first; reg < first + count; ++reg) {
        frame.push_back(static_cast<std::uint8_t>(DeviceWord(reg) >> 8));
        frame.push_back(static_cast<std::uint8_t>(DeviceWord(reg) & 0xFF));
    }
    return oracle::WithCrc(frame);
}
