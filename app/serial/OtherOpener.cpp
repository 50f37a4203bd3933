#include "OtherOpener.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

// The directory `name` below `parent`; null when it cannot be read.
Dir OpenDirAt(int parent, const char* name)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    Dir dir(::fdopendir(fd));
    if (!dir)
        ::close(fd);
    return dir;
}

// A process's directory name: its PID in decimal; 0 for anything else.
pid_t PidOf(const char* name)
{
    pid_t pid = 0;
    const char* end = name + std::strlen(name);
    const auto [stop, error] = std::from_chars(name, end, pid);
    return error == std::errc() && stop == end && pid > 0 ? pid : 0;
}

bool HoldsDevice(int procFd, pid_t pid, dev_t device)
{
    const Dir fds = OpenDirAt(procFd, (std::to_string(pid) + "/fd").c_str());
    if (!fds)
        return false;
    const int fdsFd = ::dirfd(fds.get());
    while (const dirent* entry = ::readdir(fds.get())) {
        if (entry->d_name[0] == '.')
            continue;
        // Each entry links to what the descriptor has open; stat follows it.
        struct stat st{};
        if (::fstatat(fdsFd, entry->d_name, &st, 0) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device)
            return true;
    }
    return false;
}

}  // namespace

pid_t OtherOpenerOf(dev_t device)
{
    const Dir proc(::opendir("/proc"));
    if (!proc)
        return 0;
    const int procFd = ::dirfd(proc.get());
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(proc.get())) {
        const pid_t pid = PidOf(entry->d_name);
        if (pid != 0 && pid != self && HoldsDevice(procFd, pid, device))
            return pid;
    }
    return 0;
}
