// Time from starting a program to its window mapped on the X display, the
// program seen from outside only.
//
//   map_time RUNS TITLE PROGRAM [ARGS...]
//
// Needs DISPLAY, and no window manager on it (as on a bare Xvfb): then a
// top-level window's MapNotify reaches the root window's substructure. Each
// run takes the time just before fork, starts PROGRAM, waits for a top-level
// window with the title TITLE to be mapped, closes it the way a window
// manager's close button does (WM_DELETE_WINDOW) and waits for the program to
// end. Prints each run in milliseconds, then the median. Exit status 1 when a
// window does not come within 20 s or a program does not end within 10 s of
// its close (it is then killed).
#include "XDesktop.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The next event, or false once the deadline (Now() milliseconds) has passed.
bool NextEvent(Display* display, XEvent& event, double deadline)
{
    while (!XPending(display)) {
        const double left = deadline - Now();
        if (left <= 0)
            return false;
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

bool Ended(pid_t pid, double deadline)
{
    int status = 0;
    while (Now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::atoi(argv[1]) < 1) {
        std::fputs("usage: map_time RUNS TITLE PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string title = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("map_time: no X display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    std::vector<double> times;
    for (int r = 1; r <= runs; ++r) {
        XSync(display, True);  // nothing left over from the run before
        const double start = Now();
        const pid_t pid = fork();
        if (pid == 0) {
            close(ConnectionNumber(display));
            execv(argv[3], argv + 3);
            _exit(127);
        }
        if (pid < 0) {
            std::perror("map_time: fork");
            return 1;
        }
        Window mapped = 0;
        double at = 0;
        XEvent event;
        while (!mapped && NextEvent(display, event, start + 20'000)) {
            if (event.type == MapNotify && event.xmap.event == root && xdesk::WindowTitle(display, event.xmap.window) == title) {
                at = Now();
                mapped = event.xmap.window;
            }
        }
        if (!mapped) {
            std::fprintf(stderr, "map_time: run %d: no window \"%s\" within 20 s\n", r, title.c_str());
            Ended(pid, Now());
            return 1;
        }
        times.push_back(at - start);
        std::printf("run %2d: %6.1f ms\n", r, at - start);
        std::fflush(stdout);
        xdesk::CloseWindow(display, mapped);
        if (!Ended(pid, Now() + 10'000)) {
            std::fprintf(stderr, "map_time: run %d: the program did not end after its window was closed\n", r);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("median: %.1f ms over %zu runs (min %.1f, max %.1f)\n", median, n, times.front(), times.back());
    XCloseDisplay(display);
    return 0;
}
