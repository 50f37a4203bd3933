// Lock directories of the tests' own: no test puts a lock file into the
// machine's /run/lock. A test that opens a port outside a private mount
// namespace names one of these as the port's lock directory.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// A fresh directory in the temporary directory, removed with what it holds
// when the object goes (by the process that made it, not by a forked child).
class TempLockDir {
public:
    TempLockDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vek_lock.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a lock directory in " + pattern);
        Dir = pattern;
    }
    ~TempLockDir()
    {
        if (::getpid() == Maker) {
            std::error_code ignored;
            std::filesystem::remove_all(Dir, ignored);
        }
    }
    TempLockDir(const TempLockDir&) = delete;
    TempLockDir& operator=(const TempLockDir&) = delete;

    const std::string& Path() const { return Dir; }
    std::string File(const std::string& name) const { return Dir + "/" + name; }
    // The names of what the directory holds.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Dir))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string Dir;
    pid_t Maker = ::getpid();
};

// One directory for the whole test process, for tests that do not look into it.
inline const std::string& TestLockDir()
{
    static const TempLockDir dir;
    return dir.Path();
}
