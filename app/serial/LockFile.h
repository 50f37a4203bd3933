// The lock file by which programs on a Linux machine tell each other that a
// serial device is in use: LCK..<name> in the lock directory, holding the
// PID of its owner in ASCII decimal. A lock file whose PID names no living
// process is stale and may be removed.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

class LockFile {
public:
    enum class Outcome {
        Taken,     // ours now, naming this process
        Held,      // a living process holds the device (see Holder())
        NotMade,   // the directory takes no file: no lock file, nothing held
    };

    // LCK.. and the device's path below /dev, '/' turned into '_':
    // /dev/ttyS0 gives LCK..ttyS0, /dev/pts/3 gives LCK..pts_3. A path
    // outside /dev gives its whole path the same way.
    static std::string NameFor(const std::string& devicePath);

    // The PID that a lock file's text names: the leading ASCII-decimal
    // number, after any padding blanks, ended by a line end or the text's
    // end (a padded "%10d\n" file, or one with more lines after its first).
    // 0 when the text names no PID.
    static pid_t PidIn(std::string_view text);

    // What a lock file of the process pid holds: the PID as "%10d\n", then
    // the name of this program's executable and the host's name, a line each,
    // which programs that check a lock file's owner by name look for.
    static std::string TextFor(pid_t pid);

    LockFile() = default;
    ~LockFile() { Release(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes `name` in `dir` for this process, created exclusively and holding
    // TextFor(our PID). A stale file is removed first. Holds nothing
    // before; after anything but Taken it still holds nothing.
    Outcome Take(const std::string& dir, const std::string& name);

    // The living owner of the file that Take found held.
    pid_t Holder() const { return HolderPid; }
    // Our file while we hold one, else empty.
    const std::string& Path() const { return OwnPath; }

    // Removes our file, only while it is still the one we made.
    void Release() noexcept;

private:
    std::string OwnPath;
    dev_t OwnDevice = 0;
    ino_t OwnInode = 0;
    pid_t HolderPid = 0;
};
