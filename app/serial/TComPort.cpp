#include "TComPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "Cp1250.h"
#include "Failures.h"
#include "LineSettings.h"
#include "OtherOpener.h"
#include "PortName.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Failures of opening never leave the opening step; their code only says so.
constexpr int OpenCode = 1;

EComPort OpenFailure(const char* call, int error)
{
    return EComPort(std::string(call) + " function failed", OpenCode, error);
}

EComPort WriteFailure(int error)
{
    return EComPort(ComPortFailure::WriteText, ComPortFailure::WriteCode, error);
}

// Waits until fd takes bytes again or the deadline passes; false on the latter.
// An error or a hang-up counts as ready: the next write reports it.
bool WaitWritable(int fd, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            throw WriteFailure(errno);
    }
}

}  // namespace

TComPort::TComPort(std::string port, std::string lockDir)
    : PortName(std::move(port)), Device(DevicePathFor(PortName)), LockDir(std::move(lockDir))
{
}

TComPort::~TComPort()
{
    Close();
}

void TComPort::Open()
{
    if (Fd >= 0)
        return;

    // Non-blocking: the open does not wait for a carrier, and reads and
    // writes never wait in the driver (writes wait here, bounded).
    Fd = ::open(Device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        throw OpenFailure("open", errno);

    // Gives back what this opening took so far. Nothing has been written and
    // nothing is flushed: bytes queued either way may be another program's.
    auto fail = [this](const char* call, int error) {
        GiveBack();
        return OpenFailure(call, error);
    };

    // Another program holds the device in any of the ways Linux programs
    // hold a serial port: exclusive mode, a lock on the device, a lock file,
    // or just an open descriptor.
    int exclusive = 0;
    if (::ioctl(Fd, TIOCGEXCL, &exclusive) != 0)
        throw fail("TIOCGEXCL", errno);
    if (exclusive != 0)
        throw fail("TIOCGEXCL", EBUSY);
    // The lock stops every opener of ours, root included.
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0)
        throw fail("flock", errno);
    // Where the directory takes no file, the other holds still stand.
    if (Lock.Take(LockDir, LockFile::NameFor(Device)) == LockFile::Outcome::Held)
        throw fail("lock file", EBUSY);
    // From here on programs that do not run as root cannot open the device;
    // any process that opened it before shows in /proc.
    if (::ioctl(Fd, TIOCEXCL) != 0)
        throw fail("TIOCEXCL", errno);
    Exclusive = true;
    struct stat device{};
    if (::fstat(Fd, &device) != 0)
        throw fail("fstat", errno);
    if (OtherOpenerOf(device.st_rdev) != 0)
        throw fail("open", EBUSY);

    // The line as it is; bytes already received stay queued for the reads.
    termios line{};
    if (::tcgetattr(Fd, &line) != 0)
        throw fail("tcgetattr", errno);
    SetFixedLine(line);
    if (::tcsetattr(Fd, TCSANOW, &line) != 0)
        throw fail("tcsetattr", errno);
    termios held{};
    if (::tcgetattr(Fd, &held) != 0)
        throw fail("tcgetattr", errno);
    if (!HoldsFixedLine(held))
        throw fail("tcsetattr", EINVAL);

    // DTR and RTS off; a device without modem lines (a pseudo-terminal) has
    // nothing to switch off.
    const int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(Fd, TIOCMBIC, &lines) != 0 && errno != ENOTTY && errno != EINVAL)
        throw fail("TIOCMBIC", errno);
}

void TComPort::Close() noexcept
{
    if (Fd < 0)
        return;
    // Bytes that a timed-out write left in the driver would hold the close
    // until the driver gives up on them.
    int queued = 0;
    if (::ioctl(Fd, TIOCOUTQ, &queued) == 0 && queued > 0)
        ::tcflush(Fd, TCOFLUSH);
    GiveBack();
}

void TComPort::GiveBack() noexcept
{
    if (Fd < 0)
        return;
    // Only our own flag: never one that another program holds the device by.
    if (Exclusive)
        ::ioctl(Fd, TIOCNXCL);
    Exclusive = false;
    ::close(Fd);  // and with it the lock
    Fd = -1;
    Lock.Release();
}

std::int32_t TComPort::InputCount()
{
    int count = 0;
    if (::ioctl(Fd, FIONREAD, &count) != 0)
        throw EComPort(ComPortFailure::QueueText, ComPortFailure::QueueCode, errno);
    return count;
}

std::int32_t TComPort::Take(std::uint8_t* bytes, std::int32_t count)
{
    std::int32_t taken = 0;
    while (taken < count) {
        const ssize_t n = ::read(Fd, bytes + taken, static_cast<std::size_t>(count - taken));
        if (n > 0) {
            taken += static_cast<std::int32_t>(n);
            continue;
        }
        if (n == 0 || errno == EAGAIN)
            break;  // nothing more is queued
        if (errno != EINTR)
            throw EComPort(ComPortFailure::ReadText, ComPortFailure::ReadCode, errno);
    }
    // The queue is queried once more after every read: a line that has gone
    // away shows here even when the read itself took nothing.
    InputCount();
    return taken;
}

std::int32_t TComPort::Read(void* buffer, std::int32_t count)
{
    return Take(static_cast<std::uint8_t*>(buffer), std::max(count, 0));
}

std::int32_t TComPort::ReadStr(Text& text, std::int32_t count)
{
    text.clear();
    if (count <= 0)
        return 0;
    // In pieces, so that a large count asks for no memory that is not filled.
    constexpr std::int32_t piece = 4096;
    std::vector<std::uint8_t> bytes;
    std::int32_t taken = 0;
    while (taken < count) {
        const std::int32_t want = std::min(piece, count - taken);
        bytes.resize(static_cast<std::size_t>(taken + want));
        const std::int32_t got = Take(bytes.data() + taken, want);
        taken += got;
        if (got < want)
            break;
    }
    bytes.resize(static_cast<std::size_t>(taken));
    text = cp1250::Decode(bytes);
    return taken;
}

std::int32_t TComPort::Write(const void* buffer, std::int32_t count)
{
    if (count <= 0)
        return 0;
    const auto deadline =
        Clock::now() + milliseconds(WriteTotalMultiplier * count + WriteTotalConstant);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);

    std::int32_t handed = 0;
    bool refused = false;
    while (handed < count) {
        const ssize_t n = ::write(Fd, bytes + handed, static_cast<std::size_t>(count - handed));
        if (n > 0) {
            handed += static_cast<std::int32_t>(n);
            refused = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            throw WriteFailure(errno);
        if (refused)  // the driver said it had room and then took nothing
            std::this_thread::sleep_for(milliseconds(1));
        if (!WaitWritable(Fd, deadline))
            throw WriteFailure(ETIMEDOUT);
        refused = true;
    }

    // Complete once the driver has sent every byte.
    for (;;) {
        int queued = 0;
        if (::ioctl(Fd, TIOCOUTQ, &queued) != 0)
            throw WriteFailure(errno);
        if (queued <= 0)
            return handed;
        const auto now = Clock::now();
        if (now >= deadline)
            throw WriteFailure(ETIMEDOUT);
        std::this_thread::sleep_for(std::min<Clock::duration>(milliseconds(1), deadline - now));
    }
}

std::int32_t TComPort::WriteStr(const Text& text)
{
    const std::vector<std::uint8_t> bytes = cp1250::Encode(text);
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("text too long for one write");
    return Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}
