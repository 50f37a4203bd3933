/*
 * Builds a libmodbus RTU context and an input-register map from the options, then points the
 * context at one end of a Unix socket pair. Answer has libmodbus reply into that end, drains the
 * other end with Collect, and alters the bytes as the mode asks. Silent, hang-up and flood answers
 * never touch libmodbus. Opts is held by reference, so the Options passed in must outlive the
 * slave.
 */
#include "Vek523Slave.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <modbus/modbus.h>

namespace sim {

Vek523Slave::Vek523Slave(const Options& options) : Opts(options)
{
    // An RTU context that is never connected: its replies go to one end of a
    // socket pair, from which they are collected, spoilt on demand, and only
    // then put on the line.
    Context = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    if (!Context)
        throw std::runtime_error(std::string("modbus_new_rtu: ") + modbus_strerror(errno));
    modbus_set_slave(Context, Opts.address);
    // Only input registers: mapCount of them starting at mapFirst. A request outside that range
    // gets an exception reply from libmodbus.
    Map = modbus_mapping_new_start_address(0, 0, 0, 0, 0, 0, static_cast<unsigned>(Opts.mapFirst),
                                           static_cast<unsigned>(Opts.mapCount));
    if (!Map)
        throw std::runtime_error(std::string("modbus_mapping_new: ") + modbus_strerror(errno));
    // Registers are stored relative to mapFirst; with mapFirst 0, register 16 lands in slot 16.
    for (const auto& [reg, word] : Opts.registers)
        Map->tab_input_registers[reg - Opts.mapFirst] = word;

    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        throw std::runtime_error(std::string("socketpair: ") + std::strerror(errno));
    ReplyFd = fds[0];
    CollectFd = fds[1];
    // From here on, every reply libmodbus sends goes into ReplyFd instead of onto a device.
    modbus_set_socket(Context, ReplyFd);
}

Vek523Slave::~Vek523Slave()
{
    modbus_mapping_free(Map);
    modbus_free(Context);
    ::close(ReplyFd);
    ::close(CollectFd);
}

bool Vek523Slave::Addressed(std::span<const std::uint8_t> request) const
{
    return !request.empty() && request[0] == Opts.address;
}

std::vector<std::uint8_t> Vek523Slave::Collect()
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[512];
    for (;;) {
        // The call never blocks. Collect runs just after modbus_reply has returned, so the reply
        // is already buffered, and the loop stops at the first read that yields nothing.
        const ssize_t n = ::recv(CollectFd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            bytes.insert(bytes.end(), chunk, chunk + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // An empty read, EAGAIN or any other error ends the reply.
        return bytes;
    }
}

std::vector<std::uint8_t> Vek523Slave::Answer(std::span<const std::uint8_t> request, Mode mode)
{
    const int length = static_cast<int>(request.size());
    switch (mode) {
    case Mode::Silent:
    case Mode::HangUp:
        return {};
    case Mode::Flood: {
        // Byte i is i mod 256, so 5000 bytes run 00..FF about twenty times.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Opts.floodLength));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i & 0xFFu);
        return bytes;
    }
    case Mode::Exception:
        // The options give the code; by default the simulator answers 0x84 with code 2.
        modbus_reply_exception(Context, request.data(), static_cast<unsigned>(Opts.exceptionCode));
        return Collect();
    case Mode::OtherSlave: {
        // libmodbus answers under the address the request carries.
        std::vector<std::uint8_t> other(request.begin(), request.end());
        // Picks a different address that stays within 1..247: 15 becomes 16, and 247 wraps to 1.
        other[0] = static_cast<std::uint8_t>(Opts.address % 247 + 1);
        modbus_reply(Context, other.data(), length, Map);
        return Collect();
    }
    case Mode::Normal:
    case Mode::BadCrc:
    case Mode::Short:
    case Mode::Garbage:
        break;
    }
    std::vector<std::uint8_t> answer;
    if (mode == Mode::Garbage) {
        // Junk on the line just before the answer: FF, FE, FD, ...
        answer.resize(static_cast<std::size_t>(Opts.garbageLength));
        for (std::size_t i = 0; i < answer.size(); ++i)
            answer[i] = static_cast<std::uint8_t>(0xFFu - (i & 0xFFu));
    }
    modbus_reply(Context, request.data(), length, Map);
    const std::vector<std::uint8_t> reply = Collect();
    answer.insert(answer.end(), reply.begin(), reply.end());
    // Flips every bit of the last byte, which is the high CRC byte, so the frame fails its check.
    if (mode == Mode::BadCrc && !answer.empty())
        answer.back() ^= 0xFFu;
    // Without a length, the answer is cut to half: a 9-byte answer keeps 4 bytes. min() stops a
    // larger shortLength from padding the answer.
    if (mode == Mode::Short)
        answer.resize(std::min(answer.size(),
                               Opts.shortLength ? static_cast<std::size_t>(*Opts.shortLength)
                                                : answer.size() / 2));
    return answer;
}

}  // namespace sim
