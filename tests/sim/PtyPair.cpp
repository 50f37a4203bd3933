#include "PtyPair.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace sim {
namespace {

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

void MakeRaw(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        cfsetspeed(&t, B9600);
        ::tcsetattr(fd, TCSANOW, &t);
    }
}

PtyPair::PtyPair(std::string programLink) : ProgramLink(std::move(programLink))
{
    Fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        Fail("posix_openpt");
    char name[128];
    if (::grantpt(Fd) != 0 || ::unlockpt(Fd) != 0 || ::ptsname_r(Fd, name, sizeof name) != 0) {
        const int saved = errno;
        ::close(Fd);
        Fd = -1;
        errno = saved;
        Fail("pseudo-terminal set-up");
    }
    // Settings made through the master are the terminal end's own, and they
    // stay through its closings and openings while the master lives: raw, so
    // that nothing the simulator sends is echoed back before the program has
    // applied its own settings.
    MakeRaw(Fd);
    ::unlink(ProgramLink.c_str());
    if (::symlink(name, ProgramLink.c_str()) != 0) {
        const int saved = errno;
        ::close(Fd);
        Fd = -1;
        errno = saved;
        Fail("link " + ProgramLink);
    }
}

void PtyPair::End()
{
    if (Fd < 0)
        return;
    ::close(Fd);
    Fd = -1;
    ::unlink(ProgramLink.c_str());
}

}  // namespace sim
