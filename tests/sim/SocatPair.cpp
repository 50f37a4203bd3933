/*
 * Starts socat to join two fresh pseudo-terminals, one under the given link and one under that
 * link plus ".sim", and blocks until both links exist. End() stops and reaps socat and is also
 * what the destructor calls. Pid is -1 whenever there is no socat left to stop, so a second End()
 * does nothing.
 */
#include "SocatPair.h"

#include "TiedChild.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

namespace sim {
namespace {

bool Exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

SocatPair::SocatPair(std::string programLink)
    : ProgramLink(std::move(programLink)), SimLink(ProgramLink + ".sim")
{
    // rawer puts each pty into raw mode with echo off, so bytes pass through unchanged in both
    // directions.
    const std::string left = "pty,rawer,link=" + ProgramLink;
    const std::string right = "pty,rawer,link=" + SimLink;
    // socat goes with the simulator, however the simulator ends.
    Pid = sim::SpawnTiedChild({"socat", left, right});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Checks every 5 ms, for at most 10 s.
    while (!Exists(ProgramLink) || !Exists(SimLink)) {
        int status = 0;
        // socat has already exited and is reaped here; Pid is cleared so that End() never signals
        // a pid that is no longer ours.
        if (::waitpid(Pid, &status, WNOHANG) == Pid) {
            Pid = -1;
            throw std::runtime_error("socat ended before the pty pair was made");
        }
        if (std::chrono::steady_clock::now() > deadline) {
            End();
            throw std::runtime_error("socat made no pty pair within 10 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SocatPair::End()
{
    if (Pid <= 0)
        return;
    ::kill(Pid, SIGTERM);
    int status = 0;
    // Retries a wait cut short by a signal, so the child is always reaped before Pid is cleared.
    while (::waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
    }
    Pid = -1;
}

}  // namespace sim
