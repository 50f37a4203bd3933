/*
 * Forks a child that keeps only a pipe on descriptor 3, runs hold there and writes '1' or '0'
 * back, then pauses until it is killed. The parent waits up to ten seconds for that byte, and
 * kills and reaps the child when the byte is missing or is '0'.
 */
#include "HoldingChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

HoldingChild::HoldingChild(const std::function<bool()>& hold)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2");
    Child = ::fork();
    if (Child < 0)
        throw std::runtime_error("fork");
    if (Child == 0) {
        // Only the pipe, on descriptor 3: nothing of the test's stays open here.
        if (ready[1] == 3)
            ::fcntl(3, F_SETFD, 0);
        else
            ::dup2(ready[1], 3);
        ::close_range(4, ~0U, 0);
        const char done = hold() ? '1' : '0';
        (void)::write(3, &done, 1);
        ::close(3);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    char done = '0';
    // A timeout, a poll error or a pipe closed without a byte all count as no answer.
    const bool answered = ::poll(&p, 1, 10'000) == 1 && ::read(ready[0], &done, 1) == 1;
    ::close(ready[0]);
    if (!answered || done != '1') {
        End();
        throw std::runtime_error("the holding child did not take its hold");
    }
}

void HoldingChild::End()
{
    if (Child <= 0)
        return;
    ::kill(Child, SIGKILL);
    int status = 0;
    while (::waitpid(Child, &status, 0) < 0 && errno == EINTR) {
    }
    Child = -1;
}
