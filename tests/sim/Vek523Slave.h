// The VEK523 as a Modbus RTU slave: libmodbus answers each request from the
// register map, and the answer is then spoilt as the misbehaviour mode asks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "SimOptions.h"

typedef struct _modbus modbus_t;
typedef struct _modbus_mapping_t modbus_mapping_t;

namespace sim {

class Vek523Slave {
public:
    explicit Vek523Slave(const Options& options);
    ~Vek523Slave();
    Vek523Slave(const Vek523Slave&) = delete;
    Vek523Slave& operator=(const Vek523Slave&) = delete;

    // Whether the request is addressed to this device; others get no answer.
    bool Addressed(std::span<const std::uint8_t> request) const;

    // The mode for the answer to the index-th request addressed to the device.
    Mode ModeFor(int index) const { return index < Opts.after ? Mode::Normal : Opts.mode; }

    // The bytes to send for a request in the given mode; none for silence or
    // a hang-up.
    std::vector<std::uint8_t> Answer(std::span<const std::uint8_t> request, Mode mode);

private:
    // What libmodbus wrote for the last reply.
    std::vector<std::uint8_t> Collect();

    const Options& Opts;
    modbus_t* Context = nullptr;
    modbus_mapping_t* Map = nullptr;
    int ReplyFd = -1;    // libmodbus writes its replies here ...
    int CollectFd = -1;  // ... and they are taken from here
};

}  // namespace sim
