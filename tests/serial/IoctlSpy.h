// The ioctl and tcsetattr calls of this test program pass through here first:
// the calls that switch modem lines are recorded, and a test can make the
// calls of one request fail. A pseudo-terminal has no modem lines to look at,
// so this is where DTR and RTS show.
#pragma once

#include <vector>

namespace ioctl_spy {

struct ModemCall {
    unsigned long request;  // TIOCMBIC, TIOCMBIS or TIOCMSET
    int lines;              // the TIOCM_ bits it was given
};

// The modem line calls since the last Forget().
std::vector<ModemCall> ModemCalls();
void Forget();

// While it lives, every call of `request` fails with `error` without reaching
// the device. TCSETS stands for tcsetattr.
class Failing {
public:
    Failing(unsigned long request, int error);
    ~Failing();
    Failing(const Failing&) = delete;
    Failing& operator=(const Failing&) = delete;
};

}  // namespace ioctl_spy
