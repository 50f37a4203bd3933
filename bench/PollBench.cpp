// CPU cost of one full poll (four ticks) through the real serial port on a
// pseudo-terminal, with a complete 133-byte answer, against the real window's
// components; and of the indicator pass alone over those 75 components.
#include <benchmark/benchmark.h>

#include "OffscreenBenchmarks.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "PollMachine.h"
#include "TComPort.h"
#include "TestLockDir.h"
#include "Test_ModBUS_Vek523_unit.h"

namespace {

// Builds a 133-byte answer: the three header bytes (byte 2 is 128, the count of data bytes), 64
// pairs of k+salt and 255-k making those 128 bytes, and two closing bytes, so 3 + 128 + 2 = 133. A
// new salt changes every other data byte; the uint8_t salt wraps after 255.
std::vector<std::uint8_t> Answer(std::uint8_t salt)
{
    std::vector<std::uint8_t> a = {0x0F, 0x04, 128};
    for (int k = 0; k < 64; ++k) {
        a.push_back(static_cast<std::uint8_t>(k + salt));
        a.push_back(static_cast<std::uint8_t>(255 - k));
    }
    a.push_back(0x12);
    a.push_back(0x34);
    return a;
}

// A pseudo-terminal pair: the port opens the slave by its name in Device, and the benchmark plays
// the far device through Master.
struct Pty {
    Pty()
    {
        char name[64];
        if (openpty(&Master, &Slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        Device = name;
    }
    ~Pty()
    {
        close(Slave);
        close(Master);
    }
    // Reads and throws away whatever the port has written, without blocking (poll timeout 0), so
    // the requests of earlier polls do not pile up in the terminal's buffer.
    void Drain()
    {
        std::uint8_t buf[256];
        pollfd p{Master, POLLIN, 0};
        while (poll(&p, 1, 0) > 0 && read(Master, buf, sizeof buf) > 0) {
        }
    }
    int Master = -1, Slave = -1;
    std::string Device;
};

// Checks the port's input count every 100 us until at least n bytes have arrived, and throws after
// 2 s so that a lost answer cannot hang the run.
void WaitForCount(IComPort& port, std::int32_t n)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (port.InputCount() < n) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the answer did not arrive");
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void BM_FullPoll(benchmark::State& state)
{
    Pty pty;
    // The window gets a real TComPort on the pseudo-terminal, with its lock file in the test
    // directory.
    TFormTestModBUSQXW window(std::make_unique<TComPort>(pty.Device, TestLockDir()));
    window.show();
    QApplication::processEvents();
    TPollMachine& machine = window.PollMachine();
    window.Timer().SetEnabled(false);  // the benchmark drives the ticks
    window.ComPort().Open();
    // Together with the stopped timer, this makes the first TimerTimer below the tick that sends
    // the request.
    window.Timer().SetTag(TPollMachine::StateSend);

    std::uint8_t salt = 0;
    for (auto _ : state) {
        machine.TimerTimer();  // 20: the request, eight one-byte writes
        // Only the machine's ticks are timed: draining, writing the answer and waiting for it stay
        // outside the measurement.
        state.PauseTiming();
        pty.Drain();
        const auto answer = Answer(++salt);
        if (write(pty.Master, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
            throw std::runtime_error("write failed");
        // The next tick must find the whole answer already in the port, or it would measure a
        // partial read.
        WaitForCount(window.ComPort(), static_cast<std::int32_t>(answer.size()));
        state.ResumeTiming();
        machine.TimerTimer();  // 21: drain, log, indicator pass
        machine.TimerTimer();  // 22
        machine.TimerTimer();  // 29
    }
}
BENCHMARK(BM_FullPoll)->Unit(benchmark::kMicrosecond);

void BM_IndicatorPass(benchmark::State& state)
{
    // The port is never opened; the indicator pass reads only the machine's buffers.
    TFormTestModBUSQXW window(std::make_unique<TComPort>("/nonexistent", TestLockDir()));
    TPollMachine& machine = window.PollMachine();
    // Sizes the machine's buffers before the 133 bytes are copied into RxBuf.
    machine.SizeBuffers();
    std::uint8_t salt = 0;
    for (auto _ : state) {
        const auto answer = Answer(++salt);  // new values each pass: every setter does work
        std::copy(answer.begin(), answer.end(), machine.RxBuf.begin());
        machine.IndicatorPass();
    }
    state.counters["components"] = window.Owned().ComponentCount();
}
BENCHMARK(BM_IndicatorPass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
