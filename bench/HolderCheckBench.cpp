// What the serial port's checks at opening cost: the look through /proc for
// another process with the device open, taking and giving back the lock file,
// and the whole opening and closing of a pseudo-terminal with all its checks.
// Each run reports how many processes and descriptors /proc showed; the scan
// runs once more with a child holding 10,000 more descriptors.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <stdexcept>

#include "HoldingChild.h"
#include "LockFile.h"
#include "OtherOpener.h"
#include "TComPort.h"
#include "TestLockDir.h"

namespace {

struct Pty {
    Pty()
    {
        char name[PATH_MAX] = {};
        if (::openpty(&Master, &Slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        Device = name;
    }
    ~Pty()
    {
        ::close(Master);
        ::close(Slave);
    }
    int Master = -1;
    int Slave = -1;
    std::string Device;
};

// Processes and descriptors that /proc shows to this user.
void CountWhatProcShows(benchmark::State& state)
{
    double processes = 0;
    double descriptors = 0;
    std::error_code ec;
    for (const auto& p : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = p.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ++processes;
        std::error_code unreadable;
        for (std::filesystem::directory_iterator fd(p.path() / "fd", unreadable), end; !unreadable && fd != end;
             fd.increment(unreadable))
            ++descriptors;
    }
    state.counters["processes"] = processes;
    state.counters["descriptors"] = descriptors;
}

// A child that holds n more descriptors (of /dev/null) while it lives, as a
// busier desktop would.
HoldingChild Crowd(long n)
{
    return HoldingChild([n] {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        const int null = ::open("/dev/null", O_RDONLY);
        for (long i = 0; i < n; ++i)
            if (::dup(null) < 0)
                return false;
        return true;
    });
}

void BM_OtherOpenerScan(benchmark::State& state)
{
    const HoldingChild crowd = Crowd(state.range(0));
    const Pty pty;
    struct stat st{};
    ::fstat(pty.Slave, &st);
    for (auto _ : state)
        benchmark::DoNotOptimize(OtherOpenerOf(st.st_rdev));
    CountWhatProcShows(state);
}
BENCHMARK(BM_OtherOpenerScan)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LockFileTakeAndRelease(benchmark::State& state)
{
    const TempLockDir dir;
    for (auto _ : state) {
        LockFile lock;
        benchmark::DoNotOptimize(lock.Take(dir.Path(), "LCK..ttyS0"));
        lock.Release();
    }
}
BENCHMARK(BM_LockFileTakeAndRelease)->Unit(benchmark::kMicrosecond);

void BM_OpenAndClose(benchmark::State& state)
{
    const Pty pty;
    const TempLockDir dir;
    TComPort port(pty.Device, dir.Path());
    for (auto _ : state) {
        port.Open();
        port.Close();
    }
    CountWhatProcShows(state);
}
BENCHMARK(BM_OpenAndClose)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
