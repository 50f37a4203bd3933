/*
 * Forks a child that asks the kernel for SIGTERM on its parent's death and then execs the given
 * program; the parent gets back the child's pid.
 */
#include "TiedChild.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sim {

pid_t SpawnTiedChild(std::vector<std::string> argv)
{
    // The pointers refer to argv's own strings, and argv is a by-value parameter that lives until
    // execvp.
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);

    // Taken before the fork so the child can compare it against its parent after setting the death
    // signal.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)  // the parent went before the line above
            ::_exit(1);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace sim
