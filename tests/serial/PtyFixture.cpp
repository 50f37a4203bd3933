/*
 * Sets up a fresh pseudo-terminal for each test: Master is the far end of the line, Probe a second
 * descriptor of the slave named by Device. FarWrite and FarRead drive the line from the far side,
 * WaitForCount polls the port under test until bytes queue, and ExclusiveFlag reads TIOCGEXCL
 * through Probe. TearDown closes Master through HangUp, then Probe.
 */
#include "PtyFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>

void PtyFixture::SetUp()
{
    char name[PATH_MAX] = {};
    ASSERT_EQ(::openpty(&Master, &Probe, name, nullptr, nullptr), 0);
    // Master is made non-blocking so a read after poll never waits.
    Device = name;
    ::fcntl(Master, F_SETFL, ::fcntl(Master, F_GETFL) | O_NONBLOCK);
}

void PtyFixture::TearDown()
{
    // HangUp sets Master to -1, so a test that hung up already does not close it twice.
    HangUp();
    if (Probe >= 0)
        ::close(Probe);
}

void PtyFixture::HangUp()
{
    if (Master >= 0)
        ::close(Master);
    Master = -1;
}

void PtyFixture::FarWrite(const Bytes& bytes)
{
    ASSERT_EQ(::write(Master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

Bytes PtyFixture::FarRead(std::size_t expected, int ms)
{
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Stops at the deadline or once expected bytes have come; one read can overshoot expected, and
    // all that was read is returned.
    while (got.size() < expected) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{Master, POLLIN, 0};
        // A timeout or interrupted poll only loops back to re-check the time left.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        std::uint8_t chunk[4096];
        const ssize_t n = ::read(Master, chunk, sizeof chunk);
        if (n > 0)
            got.insert(got.end(), chunk, chunk + n);
    }
    return got;
}

bool PtyFixture::WaitForCount(TComPort& port, std::int32_t n, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (port.InputCount() < n) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int PtyFixture::ExclusiveFlag() const
{
    int flag = -1;
    // Gives 0 or 1 from the device, or -1 when the ioctl itself fails.
    return ::ioctl(Probe, TIOCGEXCL, &flag) == 0 ? flag : -1;
}
