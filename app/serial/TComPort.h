// The serial port on a POSIX terminal device, no Qt.
//
// Closed until Open(). Open() takes the device for this program alone and sets
// the fixed line (see LineSettings.h), with DTR and RTS held off. It refuses a
// device that another program holds: one that another process has open, that
// a living process's lock file names, that is in exclusive mode, or that
// another opener has locked. While open, the port holds the device the same
// ways: its lock, the exclusive flag and a lock file naming this process. Reads return
// at once with what is already queued; a write returns when the driver has sent
// its bytes, and gives up after WriteTotalMultiplier ms per byte plus
// WriteTotalConstant ms. A failing system call raises EComPort with errno as
// its error code. The destructor gives the device back.
#pragma once

#include <cstdint>
#include <string>

#include "LockFile.h"
#include "PollHost.h"

class TComPort : public IComPort {
public:
    // The machine's lock directory, where the program's port puts its lock file.
    static constexpr const char* SystemLockDir = "/var/lock";

    // "COMn" names /dev/ttyS(n-1); anything else is the device's own path.
    // The port's lock file goes into lockDir (when it takes one).
    TComPort(std::string port, std::string lockDir);
    ~TComPort() override;

    TComPort(const TComPort&) = delete;
    TComPort& operator=(const TComPort&) = delete;

    static constexpr std::int64_t WriteTotalMultiplier = 100;  // ms per byte
    static constexpr std::int64_t WriteTotalConstant = 1000;   // ms per write

    const std::string& Port() const { return PortName; }
    const std::string& DevicePath() const { return Device; }
    bool Connected() const { return Fd >= 0; }

    // Does nothing when the port is already open. A failure leaves it closed.
    void Open() override;
    // Gives the device back: the lock, the exclusive flag, the descriptor and
    // the lock file, each only as far as this opening took it.
    void Close() noexcept;

    std::int32_t WriteStr(const Text& text) override;
    std::int32_t InputCount() override;
    std::int32_t ReadStr(Text& text, std::int32_t count) override;
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;

private:
    // Lets go of what Open took: the flag it set, the descriptor with its
    // lock, its lock file.
    void GiveBack() noexcept;
    // Takes up to count queued bytes; raises the read failure.
    std::int32_t Take(std::uint8_t* bytes, std::int32_t count);

    std::string PortName;
    std::string Device;
    std::string LockDir;
    int Fd = -1;
    bool Exclusive = false;  // the flag that this opening set
    LockFile Lock;
};
