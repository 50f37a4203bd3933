// The port refuses a device that another program holds, in each way Linux
// programs hold a serial port, and holds its own the same ways; a failed
// opening gives back everything it took and nothing that it did not take.
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <pty.h>
#include <sstream>
#include <string>
#include <vector>

#include "Failures.h"
#include "HoldingChild.h"
#include "IoctlSpy.h"
#include "LockFile.h"
#include "PtyFixture.h"

namespace {

// The PID right-aligned in ten columns and a newline, e.g. 4321 gives six spaces then "4321\n".
std::string Padded(pid_t pid)
{
    char text[32];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
}

// What our own lock file holds: the PID padded to ten places, then the
// executable's name and the host's name, so that programs which check a lock
// file's owner by name see it as live.
std::string OwnLockText()
{
    // Passing one less than the size keeps the final zero even when gethostname truncates.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return Padded(::getpid()) + std::filesystem::read_symlink("/proc/self/exe").filename().string() + "\n" +
           host + "\n";
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // The temporary stream flushes and closes at the end of the statement.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The iterator's own directory descriptor is open during each count, so before and after counts
// stay comparable.
std::size_t OpenDescriptors()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// A PID that names no living process: a child that has ended and been reaped.
pid_t DeadPid()
{
    // Once the child has ended and been reaped, its PID names no process until the system reuses
    // it.
    HoldingChild gone;
    const pid_t pid = gone.Pid();
    gone.End();
    return pid;
}

class PortHolds : public PtyFixture {
public:
    // For the set-ups of the failed openings.
    using PtyFixture::Device;
    using PtyFixture::ExclusiveFlag;

    std::string LockPath() const { return Locks.File(LockFile::NameFor(Device)); }

    // O_NONBLOCK keeps the open from waiting, and O_NOCTTY keeps the pty from becoming the
    // controlling terminal.
    int OpenDevice() const { return ::open(Device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }

    // What the directory holds, with each file's text.
    std::vector<std::string> LockDirContents() const
    {
        std::vector<std::string> contents;
        // Each entry is paired with its text, so a rewritten lock file counts as a change, not
        // only an added or missing one.
        for (const std::string& name : Locks.Entries())
            contents.push_back(name + ": " + FileText(Locks.File(name)));
        return contents;
    }
};

// How a test makes an opening fail; what it returns is let go at the end.
using Setup = std::function<std::shared_ptr<void>(PortHolds&)>;

struct FailedOpening {
    const char* why;
    Setup setup;
    const char* device = nullptr;  // the pseudo-terminal when null
};

std::shared_ptr<void> Nothing(PortHolds&)
{
    return nullptr;
}

TEST_F(PortHolds, EveryFailedOpeningGivesBackAllThatItTookAndNothingElse)
{
    const FailedOpening cases[] = {
        {"the device is missing", Nothing, "/nonexistent/ttyVEK"},
        {"the device is no terminal", Nothing, "/dev/null"},
        {"another process has it open",
         [](PortHolds& t) {
             // Device is copied by value because the child runs the lambda after fork.
             const std::string device = t.Device;
             return std::make_shared<HoldingChild>(
                 [device] { return ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK) >= 0; });
         }},
        {"another opener has locked it",
         [](PortHolds& t) -> std::shared_ptr<void> {
             const int fd = t.OpenDevice();
             EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
             // The deleter closes the descriptor when held is reset, which also releases its
             // flock.
             return std::shared_ptr<int>(new int(fd), [](int* p) {
                 ::close(*p);
                 delete p;
             });
         }},
        {"another opener, gone since, left it in exclusive mode",
         [](PortHolds& t) -> std::shared_ptr<void> {
             const std::string device = t.Device;
             // The child sets exclusive mode and closes its descriptor; the flag stays on the
             // device after it exits.
             HoldingChild setter([device] {
                 const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
                 return fd >= 0 && ::ioctl(fd, TIOCEXCL) == 0 && ::close(fd) == 0;
             });
             setter.End();
             EXPECT_EQ(t.ExclusiveFlag(), 1);
             return nullptr;
         }},
        {"a living process's padded lock file",
         [](PortHolds& t) {
             // The returned pointer keeps the owner alive, so its PID stays live until held is
             // reset.
             auto owner = std::make_shared<HoldingChild>();
             WriteFile(t.LockPath(), Padded(owner->Pid()));
             return owner;
         }},
        {"a living process's lock file of several lines",
         [](PortHolds& t) {
             auto owner = std::make_shared<HoldingChild>();
             WriteFile(t.LockPath(), std::to_string(owner->Pid()) + "\nterminal\nlocalhost\n");
             return owner;
         }},
        {"exclusive mode is refused",
         [](PortHolds&) { return std::make_shared<ioctl_spy::Failing>(TIOCEXCL, EIO); }},
        {"the line settings are refused",
         [](PortHolds&) { return std::make_shared<ioctl_spy::Failing>(TCSETS, EINVAL); }},
        {"the modem lines cannot be switched",
         [](PortHolds&) { return std::make_shared<ioctl_spy::Failing>(TIOCMBIC, EIO); }},
    };
    for (const FailedOpening& c : cases) {
        SCOPED_TRACE(c.why);
        ::ioctl(Probe, TIOCNXCL);
        for (const std::string& name : Locks.Entries())
            std::filesystem::remove(Locks.File(name));
        std::shared_ptr<void> held = c.setup(*this);
        // The flag, the lock directory and the descriptor count are taken after the set-up, so a
        // failed Open must leave each exactly as found.
        const int flag = ExclusiveFlag();
        const std::vector<std::string> lockDir = LockDirContents();
        const std::size_t descriptors = OpenDescriptors();

        TComPort port(c.device ? c.device : Device, Locks.Path());
        EXPECT_THROW(port.Open(), EComPort);
        EXPECT_FALSE(port.Connected());

        EXPECT_EQ(OpenDescriptors(), descriptors) << "a descriptor is left open";
        EXPECT_EQ(LockDirContents(), lockDir) << "a lock file was left, or another's removed";
        EXPECT_EQ(ExclusiveFlag(), flag) << "an exclusive flag was left, or another's cleared";
        // The set-up's own hold goes first; only then can a lock that the port kept show up.
        held.reset();
        if (c.device == nullptr) {
            const int fd = OpenDevice();
            EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the device's lock was kept";
            ::close(fd);
        }
        // One byte is awaited for 20 ms on the far side; any byte means the failed Open wrote to
        // the line.
        EXPECT_EQ(FarRead(1, 20), Bytes{}) << "nothing is written";
    }
}

TEST_F(PortHolds, WhileOpenTheDeviceIsHeldAllWaysAndReleasedOnClose)
{
    TComPort port(Device, Locks.Path());
    port.Open();
    EXPECT_EQ(ExclusiveFlag(), 1);
    // Probe's flock fails while the port holds the device's lock.
    EXPECT_NE(::flock(Probe, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(FileText(LockPath()), OwnLockText());

    port.Close();
    EXPECT_EQ(ExclusiveFlag(), 0);
    EXPECT_EQ(::flock(Probe, LOCK_EX | LOCK_NB), 0);
    ::flock(Probe, LOCK_UN);
    EXPECT_EQ(Locks.Entries(), std::vector<std::string>{});
}

TEST_F(PortHolds, AStaleLockFileIsReplacedByOursAndOursGoesWithThePort)
{
    // Each case is a lock file whose owner is dead or which holds no PID at all.
    const pid_t dead = DeadPid();
    const struct {
        const char* kind;
        std::string text;
    } cases[] = {
        {"padded", Padded(dead)},
        {"several lines", std::to_string(dead) + "\nterminal\nlocalhost\n"},
        {"no PID at all", "garbage\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        WriteFile(LockPath(), c.text);
        {
            TComPort port(Device, Locks.Path());
            ASSERT_NO_THROW(port.Open());
            EXPECT_EQ(FileText(LockPath()), OwnLockText());
        }
        EXPECT_EQ(Locks.Entries(), std::vector<std::string>{});
    }
}

TEST_F(PortHolds, ClosingLeavesALockFileThatAnotherProgramPutInPlaceOfOurs)
{
    HoldingChild other;
    TComPort port(Device, Locks.Path());
    port.Open();
    // The lock file is swapped for another program's while the port is open; Close must then leave
    // that file untouched.
    ASSERT_EQ(::unlink(LockPath().c_str()), 0);
    WriteFile(LockPath(), Padded(other.Pid()));

    port.Close();
    EXPECT_EQ(FileText(LockPath()), Padded(other.Pid()));
}

// Opens a pty of its own in a child whose lock directory is a read-only
// tmpfs in a private mount namespace; exit 0 when the port opened and held
// the device without a lock file. 77: no namespace to be had here.
int OpenWithAReadOnlyLockDirectory(const std::string& dir)
{
    // The root is made recursively private first so the read-only tmpfs cannot spread back to the
    // parent's namespace; any failure here exits 77.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
        return 77;
    int master = -1;
    int probe = -1;
    char name[256] = {};
    // Exit codes 2 to 5 tell which later step failed.
    if (::openpty(&master, &probe, name, nullptr, nullptr) != 0)
        return 2;
    TComPort port(name, dir);
    try {
        port.Open();
    } catch (const EComPort&) {
        return 3;
    }
    int flag = 0;
    if (::ioctl(probe, TIOCGEXCL, &flag) != 0 || flag != 1 || ::flock(probe, LOCK_EX | LOCK_NB) == 0)
        return 4;
    // The port must have held the device by exclusive mode and flock, yet written nothing to the
    // directory.
    return std::filesystem::is_empty(dir) ? 0 : 5;
}

TEST_F(PortHolds, WithoutAWritableLockDirectoryTheOtherHoldsStillStand)
{
    // A regular file, later used as the parent of a lock directory, so that directory can never be
    // created.
    const std::string file = Locks.File("a-file");
    WriteFile(file, "");
    const struct {
        const char* why;
        std::string dir;
    } cases[] = {
        {"a file where a directory should be", file + "/lock"},
        {"no such directory", Locks.File("missing")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        {
            TComPort port(Device, c.dir);
            ASSERT_NO_THROW(port.Open());
            EXPECT_EQ(ExclusiveFlag(), 1);
            EXPECT_NE(::flock(Probe, LOCK_EX | LOCK_NB), 0);
            // A second port on the same device must still be refused, by exclusive mode or by
            // flock alone.
            TComPort second(Device, c.dir);
            EXPECT_THROW(second.Open(), EComPort);
        }
        EXPECT_EQ(ExclusiveFlag(), 0);
        // Only the file made here remains, so nothing was created in the directory.
        EXPECT_EQ(Locks.Entries(), std::vector<std::string>{"a-file"});
    }

    // The two cases above run without privileges; the read-only mount needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only tmpfs in a private mount namespace needs root";
    const std::string readOnly = Locks.File("read-only");
    std::filesystem::create_directory(readOnly);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(OpenWithAReadOnlyLockDirectory(readOnly));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see OpenWithAReadOnlyLockDirectory for the code";
}

TEST_F(PortHolds, BytesThatCameBeforeTheOpeningAreKeptForTheReads)
{
    // The line is already raw, as a converter's port would be.
    termios raw{};
    // The slave is set raw through Probe so bytes such as 0x0D and 0x00 queue unchanged.
    ASSERT_EQ(::tcgetattr(Probe, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(Probe, TCSANOW, &raw), 0);
    const Bytes early = {'#', 'Q', 'Z', 0x00, 0x0D, 0x0A, 0xFF};
    FarWrite(early);
    int queued = 0;
    // Waits up to about a second for all seven bytes to show in FIONREAD.
    for (int i = 0; i < 1000 && queued < 7; ++i) {
        ::ioctl(Probe, FIONREAD, &queued);
        ::usleep(1000);
    }
    ASSERT_EQ(queued, 7);

    TComPort port(Device, Locks.Path());
    port.Open();
    // Open must not flush what was already queued.
    EXPECT_EQ(port.InputCount(), 7);
    Bytes got(7);
    EXPECT_EQ(port.Read(got.data(), 7), 7);
    EXPECT_EQ(got, early);
}

TEST_F(PortHolds, DtrAndRtsAreSwitchedOffAtOpeningAndNeverOn)
{
    // Calls recorded by earlier tests are cleared first.
    ioctl_spy::Forget();
    {
        TComPort port(Device, Locks.Path());
        port.Open();
        // Writing and reading after the opening widens the check to every call while the port is
        // in use.
        port.WriteStr(u"*****50,0,0,0,");
        FarWrite({'x'});
        ASSERT_TRUE(WaitForCount(port, 1));
        std::uint8_t b = 0;
        port.Read(&b, 1);
    }
    const int both = TIOCM_DTR | TIOCM_RTS;
    bool switchedOff = false;
    for (const ioctl_spy::ModemCall& call : ioctl_spy::ModemCalls()) {
        SCOPED_TRACE(call.request);
        // No call may raise a line.
        EXPECT_NE(call.request, static_cast<unsigned long>(TIOCMBIS)) << "a modem line is raised";
        if (call.request == TIOCMSET) {
            EXPECT_EQ(call.lines & both, 0) << "DTR or RTS is set";
        }
        // Switching off counts only when one TIOCMBIC clears both DTR and RTS.
        if (call.request == TIOCMBIC && (call.lines & both) == both)
            switchedOff = true;
    }
    EXPECT_TRUE(switchedOff) << "DTR and RTS are not switched off";
}

}  // namespace
