// A pseudo-terminal pair made by socat: the program opens one end (through
// the link it asked for), the simulator the other; socat relays between them.
// Ending the pair hangs up the program's end, as a pulled cable would.
#pragma once

#include <string>
#include <sys/types.h>

namespace sim {

class SocatPair {
public:
    // Starts socat and waits until both ends exist; throws when they do not.
    explicit SocatPair(std::string programLink);
    ~SocatPair() { End(); }
    SocatPair(const SocatPair&) = delete;
    SocatPair& operator=(const SocatPair&) = delete;

    const std::string& SimulatorEnd() const { return SimLink; }
    // Stops socat: both ends hang up and the links go.
    void End();

private:
    std::string ProgramLink;
    std::string SimLink;
    pid_t Pid = -1;
};

}  // namespace sim
