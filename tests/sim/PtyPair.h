// The simulator's own pseudo-terminal pair: it keeps the master, the program
// opens the terminal end through the link it asked for. No process but the
// program ever holds the terminal end, so the port counts as free until the
// program opens it. Ending the pair hangs up the program's end, as a pulled
// cable would, and removes the link.
#pragma once

#include <string>

namespace sim {

// Raw terminal settings at 9600 bit/s, every byte passed as it comes; on a
// master they are the terminal end's.
void MakeRaw(int fd);

class PtyPair {
public:
    // Makes the pair with the terminal end raw at 9600 bit/s and links
    // programLink to it; throws std::runtime_error when it cannot.
    explicit PtyPair(std::string programLink);
    ~PtyPair() { End(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The master, non-blocking. While no one holds the terminal end (after a
    // first opening), it polls as POLLHUP and reads fail with EIO; bytes
    // written to it meanwhile wait for the next opening.
    int Master() const { return Fd; }
    // Closes the master and removes the link.
    void End();

private:
    std::string ProgramLink;
    int Fd = -1;
};

}  // namespace sim
