/*
 * Interposes ioctl and tcsetattr for the whole test program. Each ioctl first records TIOCMBIC,
 * TIOCMBIS and TIOCMSET calls with their line bits in one process-wide list, then fails with the
 * chosen errno if a live Failing object armed that request, and otherwise forwards to the next
 * definition found through dlsym(RTLD_NEXT). Failing sets a single shared flag when built and
 * clears it when destroyed, so one request is armed at a time. ModemCalls returns a copy of the
 * list and Forget empties it.
 */
#include "IoctlSpy.h"

#include <dlfcn.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <cstdarg>

namespace {

// A function-local static is built on first use, so the list exists even when ioctl is called
// before other globals are set up.
std::vector<ioctl_spy::ModemCall>& Calls()
{
    static std::vector<ioctl_spy::ModemCall> calls;
    return calls;
}

bool FailOn = false;
unsigned long FailRequest = 0;
int FailError = 0;

// errno is set here, before the caller returns -1, the same way the real calls report failure.
bool Fails(unsigned long request)
{
    if (!FailOn || request != FailRequest)
        return false;
    errno = FailError;
    return true;
}

// The definition that this program's own hides: the C library's (or the
// sanitizer's in front of it).
template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace ioctl_spy {

std::vector<ModemCall> ModemCalls()
{
    return Calls();
}

void Forget()
{
    Calls().clear();
}

Failing::Failing(unsigned long request, int error)
{
    FailOn = true;
    FailRequest = request;
    FailError = error;
}

Failing::~Failing()
{
    FailOn = false;
}

}  // namespace ioctl_spy

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list rest;
    va_start(rest, request);
    // The third argument is always read as a pointer; for the modem-line requests it points to an
    // int of TIOCM_ bits.
    void* argument = va_arg(rest, void*);
    va_end(rest);

    // Recording comes before the failure check, so an armed, refused call still shows in
    // ModemCalls.
    if ((request == TIOCMBIC || request == TIOCMBIS || request == TIOCMSET) && argument != nullptr)
        Calls().push_back({request, *static_cast<const int*>(argument)});
    if (Fails(request))
        return -1;
    using Ioctl = int (*)(int, unsigned long, ...);
    // The real ioctl is looked up once, on the first call, and kept.
    static const Ioctl real = Next<Ioctl>("ioctl");
    return real(fd, request, argument);
}

extern "C" int tcsetattr(int fd, int actions, const termios* settings) noexcept
{
    // tcsetattr is armed through TCSETS whatever the actions argument is.
    if (Fails(TCSETS))
        return -1;
    using Tcsetattr = int (*)(int, int, const termios*);
    static const Tcsetattr real = Next<Tcsetattr>("tcsetattr");
    return real(fd, actions, settings);
}
