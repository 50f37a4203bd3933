// For tests: the simulated converter and VEK523 started on a fresh pty pair
// of its own, with the simulator options a test gives. Port() is the program's end.
// Ends the simulator (and with it the pair) when destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace sim {

struct WireByte {
    double time;      // seconds since the epoch
    bool received;    // RX: written by the program; else TX: sent by the simulator
    std::uint8_t value;
};

class SimulatedLine {
public:
    // Throws std::runtime_error when the simulator does not come up.
    explicit SimulatedLine(const std::vector<std::string>& simOptions = {});
    ~SimulatedLine();
    SimulatedLine(const SimulatedLine&) = delete;
    SimulatedLine& operator=(const SimulatedLine&) = delete;

    // The pseudo-terminal the program opens.
    const std::string& Port() const { return PortPath; }
    // Every byte on the wire so far, as the simulator recorded it.
    std::vector<WireByte> Wire() const;
    // The bytes the program wrote, in order.
    std::vector<std::uint8_t> Received() const;
    // The simulator's process.
    pid_t Process() const { return Pid; }
    // Whether the simulator still runs (it ends by itself on a hang-up).
    bool Running();
    // Waits for the simulator to end by itself; false after the time-out.
    bool WaitForEnd(int timeoutMs);

private:
    void Cleanup();

    std::string Dir;
    std::string PortPath;
    pid_t Pid = -1;
};

// The simulator program and the COM1 helper script of this build.
const char* SimulatorPath();
const char* WithCom1Script();

}  // namespace sim
