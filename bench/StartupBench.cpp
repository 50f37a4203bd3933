// Time from process start to the window shown, on the platform that
// QT_QPA_PLATFORM names (offscreen when unset).
//
//   startup_bench [RUNS]     (default 21)
//
// Starts itself RUNS times, one after the other, as a new process that does
// exactly what the program's main block does (the application object, the
// window, show, the message loop) and reports, over a pipe, when it got to
// each point. The clock is CLOCK_MONOTONIC, the same in both processes, and
// time 0 is taken by the parent just before fork, so the figures include
// exec, the dynamic linker and the libraries' own start-up. "shown" is the end
// of the window's first frame: its first paint has run and the message loop
// has come round again. cpu is the started process's own CPU time at that
// point. Prints each run, then the medians.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Test_ModBUS_Vek523_unit.h"

namespace {

// The points of start-up, in order.
enum Point { Main, Application, Window, Show, FirstExpose, FirstPaint, Shown, Cpu, PointCount };
constexpr std::array<const char*, PointCount> PointNames = {"main",  "app",   "window", "show",
                                                            "expose", "paint", "shown",  "cpu"};
using Times = std::array<double, PointCount>;  // milliseconds

double Clock(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Now()
{
    return Clock(CLOCK_MONOTONIC);
}

// Notes the window's first expose and first paint, and the end of the frame
// in which it was first painted; then ends the message loop. Holds back the
// window's timer, so that a run never opens COM1 (its first tick is due
// 500 ms after show, long after the first frame, but a loaded machine might
// get there).
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget& window, Times& times) : TheWindow(window), At(times) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && At[FirstExpose] == 0 && object == static_cast<QObject*>(TheWindow.windowHandle())) {
            At[FirstExpose] = Now();
        } else if (event->type() == QEvent::Paint && At[FirstPaint] == 0 && object == &TheWindow) {
            At[FirstPaint] = Now();
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    At[Shown] = Now();
                    At[Cpu] = Clock(CLOCK_PROCESS_CPUTIME_ID);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        } else if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(object) && Within(object)) {
            return true;  // the window's tick is held back
        }
        return false;
    }

private:
    bool Within(const QObject* object) const
    {
        for (; object; object = object->parent()) {
            if (object == &TheWindow)
                return true;
        }
        return false;
    }

    QWidget& TheWindow;
    Times& At;
};

// The program's main block, with the points noted; the times go to fd.
int Child(int argc, char* argv[], int fd)
{
    Times at{};
    at[Main] = Now();
    QApplication application(argc, argv);
    at[Application] = Now();
    TFormTestModBUSQXW FormTestModBUSQXW;
    at[Window] = Now();
    FirstFrame frame(FormTestModBUSQXW, at);
    application.installEventFilter(&frame);
    FormTestModBUSQXW.show();
    at[Show] = Now();
    application.exec();
    application.removeEventFilter(&frame);

    std::string line;
    for (double t : at)
        line += std::to_string(t) + ' ';
    line += '\n';
    return write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1;
}

// One run: the times of the points from just before fork, cpu as it is.
bool Run(Times& times)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execl("/proc/self/exe", "startup_bench", "--child", fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    const char* p = text.c_str();
    for (int i = 0; i < PointCount; ++i) {
        char* end = nullptr;
        times[static_cast<std::size_t>(i)] = std::strtod(p, &end);
        if (end == p)
            return false;
        p = end;
        double& t = times[static_cast<std::size_t>(i)];
        if (t == 0)
            t = std::nan("");  // not reached
        else if (i != Cpu)
            t -= start;
    }
    return true;
}

double Median(std::vector<double> values)
{
    std::erase_if(values, [](double v) { return std::isnan(v); });
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintRow(const char* label, const Times& times)
{
    std::printf("%-8s", label);
    for (double t : times)
        std::printf(" %8.1f", t);
    std::printf("\n");
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return Child(argc, argv, std::atoi(argv[2]));

    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    if (runs < 1) {
        std::fputs("usage: startup_bench [RUNS]\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::printf("platform %s; milliseconds from fork (cpu: the process's CPU time at \"shown\")\n",
                qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("%-8s", "run");
    for (const char* name : PointNames)
        std::printf(" %8s", name);
    std::printf("\n");

    std::vector<Times> all;
    for (int r = 1; r <= runs; ++r) {
        Times times{};
        if (!Run(times)) {
            std::fprintf(stderr, "startup_bench: run %d failed\n", r);
            return 1;
        }
        PrintRow(std::to_string(r).c_str(), times);
        all.push_back(times);
    }
    Times median{};
    for (std::size_t i = 0; i < PointCount; ++i) {
        std::vector<double> column;
        for (const Times& t : all)
            column.push_back(t[i]);
        median[i] = Median(column);
    }
    PrintRow("median", median);
    return 0;
}
