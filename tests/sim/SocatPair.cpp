#include "SocatPair.h"

#include <signal.h>
#include <sys/prctl.h>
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
    const std::string left = "pty,rawer,link=" + ProgramLink;
    const std::string right = "pty,rawer,link=" + SimLink;
    const pid_t parent = ::getpid();
    Pid = ::fork();
    if (Pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (Pid == 0) {
        // socat goes with the simulator, however the simulator ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        ::execlp("socat", "socat", left.c_str(), right.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Exists(ProgramLink) || !Exists(SimLink)) {
        int status = 0;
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
    while (::waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
    }
    Pid = -1;
}

}  // namespace sim
