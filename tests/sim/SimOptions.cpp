/*
 * Turns the simulator's command-line words into Options. ParseOptions walks the words in order,
 * and each option takes the next word as its value. Numbers go through ParseNumber and then a
 * range check, register lists through ParseRegisters, modes through SplitMode and ParseMode, and
 * the converter's answer through Unescape. A later option overwrites an earlier one, except --reg
 * and --regs, which add to one register map. Checks that need the whole line come last, after the
 * loop: exactly one of --link and --device, and every register inside --map.
 */
#include "SimOptions.h"

#include <charconv>
#include <stdexcept>

namespace sim {

const char* const Usage =
    "usage: vek523_sim (--link PATH | --device PATH) [options]\n"
    "Plays the RS-485 converter and a VEK523 (Modbus RTU slave, function 4).\n"
    "  --link PATH          make a pseudo-terminal pair; PATH links to the program's end\n"
    "  --device PATH        serve this terminal device instead\n"
    "  --address N          slave address (15)\n"
    "  --map FIRST:COUNT    the input registers the device has (0:256)\n"
    "  --reg R=V            register R holds V (decimal, 0x.. hex, negative as 16-bit two's complement)\n"
    "  --regs R=V1,V2,...   registers R, R+1, ... hold V1, V2, ...\n"
    "  --setup-answer TEXT  the converter's answer to \"*****50,0,0,0,\"; C escapes \\xHH \\r \\n \\t \\0 \\\\;\n"
    "                       empty: no answer (\"#QZ RS-485 9600bit/s OK\")\n"
    "  --mode MODE          normal | silent | exception[:CODE] | other-slave | bad-crc |\n"
    "                       short[:BYTES] | flood[:BYTES] | garbage[:BYTES] | hangup  (normal)\n"
    "                       garbage: BYTES junk bytes FF FE FD ... (3) right before the answer\n"
    "  --after K            answer the first K requests normally, then as MODE (0)\n"
    "  --delay MS           wait before each Modbus answer (0)\n"
    "  --byte-gap MS        wait between the bytes of each Modbus answer, a slow line (0)\n"
    "  --wire-log FILE      every byte, one line each: \"<epoch seconds.microseconds> RX|TX HH\"\n"
    "  --ready-file FILE    created once the device is served\n";

namespace {

// Takes an optional leading minus, then decimal digits or, after 0x or 0X, hex digits; the whole
// rest must be digits. So "-0x10" gives -16. "0x" alone is read as decimal, stops after the 0 and
// fails, as do "" and "-".
long ParseNumber(const std::string& text, const std::string& what)
{
    std::string_view s = text;
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    long value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        throw std::invalid_argument("bad number for " + what + ": " + text);
    return negative ? -value : value;
}

long ParseInRange(const std::string& text, const std::string& what, long low, long high)
{
    const long value = ParseNumber(text, what);
    if (value < low || value > high)
        throw std::invalid_argument(what + " out of range: " + text);
    return value;
}

std::uint16_t ParseWord(const std::string& text)
{
    // Accepts -32768 to 65535 and keeps the low 16 bits, so a negative value is stored as its
    // two's complement: -1 becomes 0xFFFF and -32768 becomes 0x8000.
    return static_cast<std::uint16_t>(ParseInRange(text, "register value", -32768, 65535) & 0xFFFF);
}

// "R=V1,V2,..." into the registers from R on.
void ParseRegisters(const std::string& assignment, std::map<int, std::uint16_t>& registers)
{
    const auto eq = assignment.find('=');
    if (eq == std::string::npos)
        throw std::invalid_argument("expected R=V: " + assignment);
    int reg = static_cast<int>(ParseInRange(assignment.substr(0, eq), "register", 0, 65535));
    std::string rest = assignment.substr(eq + 1);
    std::size_t start = 0;
    for (;;) {
        const auto comma = rest.find(',', start);
        // This is checked before each store, so "65535=1,2" stores 65535 and then fails on the
        // second value. An empty value, as in "5=" or "5=1,,2", fails in ParseWord.
        if (reg > 65535)
            throw std::invalid_argument("registers run past 65535: " + assignment);
        // When no comma is left, comma - start is so large that substr takes the rest of the text.
        // A register named twice keeps its last value.
        registers[reg++] = ParseWord(rest.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

// "name" or "name:N".
std::pair<std::string, std::optional<long>> SplitMode(const std::string& text)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return {text, std::nullopt};
    // Only the first colon splits the text, and the number goes through ParseNumber, so
    // "flood:0x100" asks for 256 bytes.
    return {text.substr(0, colon), ParseNumber(text.substr(colon + 1), "mode " + text)};
}

void ParseMode(const std::string& text, Options& o)
{
    const auto [name, n] = SplitMode(text);
    // Modes that take no number refuse one, as in "silent:3". A mode given without a number keeps
    // whatever length or code is already set, whether by default or by an earlier --mode.
    auto noNumber = [&] {
        if (n)
            throw std::invalid_argument("mode takes no number: " + text);
    };
    if (name == "normal") {
        noNumber();
        o.mode = Mode::Normal;
    } else if (name == "silent") {
        noNumber();
        o.mode = Mode::Silent;
    } else if (name == "exception") {
        o.mode = Mode::Exception;
        if (n) {
            if (*n < 1 || *n > 255)
                throw std::invalid_argument("exception code out of range: " + text);
            o.exceptionCode = static_cast<int>(*n);
        }
    } else if (name == "other-slave") {
        noNumber();
        o.mode = Mode::OtherSlave;
    } else if (name == "bad-crc") {
        noNumber();
        o.mode = Mode::BadCrc;
    } else if (name == "short") {
        o.mode = Mode::Short;
        if (n) {
            // A short length of 0 is allowed, and nothing here caps it from above.
            if (*n < 0)
                throw std::invalid_argument("short length out of range: " + text);
            o.shortLength = static_cast<int>(*n);
        }
    } else if (name == "flood") {
        o.mode = Mode::Flood;
        if (n) {
            // Flood and garbage lengths must both fit 1 to 1,000,000 bytes.
            if (*n < 1 || *n > 1'000'000)
                throw std::invalid_argument("flood length out of range: " + text);
            o.floodLength = static_cast<int>(*n);
        }
    } else if (name == "garbage") {
        o.mode = Mode::Garbage;
        if (n) {
            if (*n < 1 || *n > 1'000'000)
                throw std::invalid_argument("garbage length out of range: " + text);
            o.garbageLength = static_cast<int>(*n);
        }
    } else if (name == "hangup") {
        noNumber();
        o.mode = Mode::HangUp;
    } else {
        throw std::invalid_argument("unknown mode: " + text);
    }
}

}  // namespace

// Backslash escapes become their bytes, and every other char is copied as one byte, so UTF-8 text
// passes through as its own bytes. A backslash that ends the text is kept as it is.
std::vector<std::uint8_t> Unescape(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            bytes.push_back(static_cast<std::uint8_t>(c));
            continue;
        }
        const char e = text[++i];
        switch (e) {
        case 'r': bytes.push_back('\r'); break;
        case 'n': bytes.push_back('\n'); break;
        case 't': bytes.push_back('\t'); break;
        case '0': bytes.push_back(0); break;
        case '\\': bytes.push_back('\\'); break;
        case 'x': {
            unsigned value = 0;
            const char* first = text.data() + i + 1;
            // At most two characters are looked at. Fewer than two left, a non-hex digit or a sign
            // all fail the check below, so "\x2" and "\xG1" are refused.
            const char* last = first + std::min<std::size_t>(2, text.size() - i - 1);
            const auto [end, error] = std::from_chars(first, last, value, 16);
            if (error != std::errc() || end != last || last - first != 2)
                throw std::invalid_argument("\\x needs two hex digits: " + text);
            bytes.push_back(static_cast<std::uint8_t>(value));
            // This skips the two digits, and the loop's ++i then moves past them, so "\x2A!" gives
            // 0x2A and then '!'.
            i += 2;
            break;
        }
        default: throw std::invalid_argument(std::string("unknown escape \\") + e + ": " + text);
        }
    }
    return bytes;
}

Options ParseOptions(const std::vector<std::string>& args)
{
    Options o;
    // The converter's answer defaults to this text, and a later --setup-answer replaces it. An
    // empty one leaves no bytes to answer with.
    o.setupAnswer = Unescape("#QZ RS-485 9600bit/s OK");
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // value() moves i on to the word it returns, so the loop's ++i skips past that word. An
        // option at the very end, with no word after it, fails.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::invalid_argument(name + " needs a value");
            return args[++i];
        };
        if (name == "--link") {
            o.link = value();
        } else if (name == "--device") {
            o.device = value();
        } else if (name == "--address") {
            o.address = static_cast<int>(ParseInRange(value(), "address", 1, 247));
        } else if (name == "--map") {
            const std::string& v = value();
            const auto colon = v.find(':');
            if (colon == std::string::npos)
                throw std::invalid_argument("expected FIRST:COUNT: " + v);
            o.mapFirst = static_cast<int>(ParseInRange(v.substr(0, colon), "map start", 0, 65535));
            // The count may run to 65536 - first, so the map never reaches past register 65535;
            // "--map 65000:536" is the largest map from 65000.
            o.mapCount = static_cast<int>(
                ParseInRange(v.substr(colon + 1), "map size", 0, 65536 - o.mapFirst));
        } else if (name == "--reg" || name == "--regs") {
            ParseRegisters(value(), o.registers);
        } else if (name == "--setup-answer") {
            o.setupAnswer = Unescape(value());
        } else if (name == "--mode") {
            ParseMode(value(), o);
        } else if (name == "--after") {
            o.after = static_cast<int>(ParseInRange(value(), "after", 0, 1'000'000'000));
        } else if (name == "--delay") {
            o.delayMs = static_cast<int>(ParseInRange(value(), "delay", 0, 60'000));
        } else if (name == "--byte-gap") {
            o.byteGapMs = static_cast<int>(ParseInRange(value(), "byte gap", 0, 10'000));
        } else if (name == "--wire-log") {
            o.wireLog = value();
        } else if (name == "--ready-file") {
            o.readyFile = value();
        } else {
            throw std::invalid_argument("unknown option: " + name);
        }
    }
    // Giving both options and giving neither are refused alike.
    if (o.link.empty() == o.device.empty())
        throw std::invalid_argument("give one of --link and --device");
    // This runs after the loop, so --reg may come before --map. With the default map 0:256, "--reg
    // 300=1" fails here.
    for (const auto& [reg, word] : o.registers)
        if (reg < o.mapFirst || reg >= o.mapFirst + o.mapCount)
            throw std::invalid_argument("register " + std::to_string(reg) + " lies outside --map");
    return o;
}

}  // namespace sim
