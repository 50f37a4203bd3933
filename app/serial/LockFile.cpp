#include "LockFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

namespace {

// The file at path as it is now, without following a link; false when gone.
bool StatOf(const std::string& path, struct stat& st)
{
    return ::lstat(path.c_str(), &st) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The text of a lock file (its first bytes are enough), with the file it was
// read from; false when it cannot be read.
bool ReadLock(const std::string& path, std::string& text, struct stat& st)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char buffer[128];
    ssize_t n = -1;
    do
        n = ::read(fd, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    const bool ok = n >= 0 && ::fstat(fd, &st) == 0;
    ::close(fd);
    if (ok)
        text.assign(buffer, static_cast<std::size_t>(n));
    return ok;
}

bool Alive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The name of this program's executable file, empty when it cannot be read.
std::string ProgramName()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string_view exe(path, static_cast<std::size_t>(n));
    return std::string(exe.substr(exe.rfind('/') + 1));
}

std::string HostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string LockFile::TextFor(pid_t pid)
{
    char first[32];
    std::snprintf(first, sizeof first, "%10d\n", static_cast<int>(pid));
    std::string text = first;
    const std::string program = ProgramName();
    const std::string host = HostName();
    if (!program.empty() && !host.empty())
        text += program + "\n" + host + "\n";
    return text;
}

std::string LockFile::NameFor(const std::string& devicePath)
{
    std::string_view below = devicePath;
    if (below.substr(0, 5) == "/dev/")
        below.remove_prefix(5);
    while (!below.empty() && below.front() == '/')
        below.remove_prefix(1);
    std::string name(below);
    std::replace(name.begin(), name.end(), '/', '_');
    return "LCK.." + name;
}

pid_t LockFile::PidIn(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::size_t first = i;
    long long pid = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        pid = pid * 10 + (text[i] - '0');
        if (pid > std::numeric_limits<pid_t>::max())
            return 0;
    }
    if (i == first || (i < text.size() && text[i] != '\n'))
        return 0;
    return static_cast<pid_t>(pid);
}

LockFile::Outcome LockFile::Take(const std::string& dir, const std::string& name)
{
    Release();
    HolderPid = 0;
    const std::string path = dir + "/" + name;
    // A stale file removed here may be replaced by another program's at once:
    // then the next round finds that one.
    for (int round = 0; round < 3; ++round) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const std::string text = TextFor(::getpid());
            struct stat st{};
            const bool made = WriteAll(fd, text.data(), text.size()) && ::fstat(fd, &st) == 0;
            const bool closed = ::close(fd) == 0;
            if (!made || !closed) {
                ::unlink(path.c_str());
                return Outcome::NotMade;
            }
            OwnPath = path;
            OwnDevice = st.st_dev;
            OwnInode = st.st_ino;
            return Outcome::Taken;
        }
        if (errno != EEXIST)
            return Outcome::NotMade;  // the directory takes no file from us

        std::string text;
        struct stat found{};
        if (!ReadLock(path, text, found)) {
            if (errno == ENOENT)
                continue;  // gone meanwhile
            return Outcome::Held;  // there, unreadable: its owner is unknown
        }
        const pid_t owner = PidIn(text);
        if (owner > 0 && Alive(owner)) {
            HolderPid = owner;
            return Outcome::Held;
        }
        // Stale: removed only while it is still the file that was read.
        struct stat now{};
        if (StatOf(path, now) && SameFile(now, found) && ::unlink(path.c_str()) != 0 && errno != ENOENT)
            return Outcome::NotMade;
    }
    return Outcome::NotMade;
}

void LockFile::Release() noexcept
{
    if (OwnPath.empty())
        return;
    // Another program may have put its own file in place of ours.
    std::string text;
    struct stat st{};
    if (ReadLock(OwnPath, text, st) && st.st_dev == OwnDevice && st.st_ino == OwnInode &&
        PidIn(text) == ::getpid())
        ::unlink(OwnPath.c_str());
    OwnPath.clear();
}
