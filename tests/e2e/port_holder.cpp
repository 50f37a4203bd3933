// Holds a serial device the ways other programs do, for the tests that check
// that the program leaves a port alone while another holds it:
//
//   port_holder plain PATH      open() it, nothing more
//   port_holder flock PATH      open() it and take an exclusive flock
//   port_holder exclusive PATH  open() it and set exclusive mode (TIOCEXCL)
//   port_holder query PATH      print "exclusive" or "shared" (TIOCGEXCL) and end
//
// A holder prints "holding" once it holds the device and keeps it until it is
// killed; it is killed with its parent, so it never outlives the test.
// Exit status 1 when the device cannot be opened or held, 2 on bad usage.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Fail(const char* what, const char* path)
{
    std::fprintf(stderr, "port_holder: %s %s: %s\n", what, path, std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: port_holder plain|flock|exclusive|query PATH\n", stderr);
        return 2;
    }
    const std::string mode = argv[1];
    const char* path = argv[2];
    if (mode != "plain" && mode != "flock" && mode != "exclusive" && mode != "query") {
        std::fprintf(stderr, "port_holder: unknown mode %s\n", argv[1]);
        return 2;
    }
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        return 1;

    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail("cannot open", path);
    if (mode == "query") {
        int exclusive = 0;
        if (::ioctl(fd, TIOCGEXCL, &exclusive) != 0)
            return Fail("cannot ask for the exclusive mode of", path);
        std::puts(exclusive ? "exclusive" : "shared");
        return 0;
    }
    if (mode == "flock" && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return Fail("cannot flock", path);
    if (mode == "exclusive" && ::ioctl(fd, TIOCEXCL) != 0)
        return Fail("cannot set exclusive mode on", path);
    std::puts("holding");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
