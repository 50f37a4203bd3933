// What the simulated converter and VEK523 do, as the command line sets it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class Mode {
    Normal,      // the device's answer
    Silent,      // no answer
    Exception,   // an exception answer with ExceptionCode
    OtherSlave,  // a well-formed answer from another address
    BadCrc,      // the answer with its CRC spoilt
    Short,       // the first ShortLength bytes of the answer
    Flood,       // FloodLength bytes in one write instead of an answer
    Garbage,     // GarbageLength junk bytes, then the device's answer, in one write
    HangUp,      // the line goes away: the simulator ends and so does the pty pair
};

struct Options {
    std::string link;    // make a pty pair; the program's end is this link
    std::string device;  // or serve this terminal device
    int address = 15;
    int mapFirst = 0;
    int mapCount = 256;
    std::map<int, std::uint16_t> registers;
    std::vector<std::uint8_t> setupAnswer;
    Mode mode = Mode::Normal;
    int exceptionCode = 2;
    std::optional<int> shortLength;  // default: half the answer
    int floodLength = 5000;
    int garbageLength = 3;
    int after = 0;     // answers given normally before the mode applies
    int delayMs = 0;   // wait before each Modbus answer
    int byteGapMs = 0; // wait between the bytes of each Modbus answer
    std::string wireLog;
    std::string readyFile;
};

// Parses the arguments; throws std::invalid_argument with a message.
Options ParseOptions(const std::vector<std::string>& args);

// "\x2A", "\r", "\n", "\t", "\0", "\\" as in C; other characters as UTF-8 bytes.
std::vector<std::uint8_t> Unescape(const std::string& text);

extern const char* const Usage;

}  // namespace sim
