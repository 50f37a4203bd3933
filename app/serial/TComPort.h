// The serial port on a POSIX terminal device, no Qt.
//
// Closed until Open(). Open() takes the device for this program alone and sets
// the fixed line (see LineSettings.h), with DTR and RTS held off. Reads return
// at once with what is already queued; a write returns when the driver has sent
// its bytes, and gives up after WriteTotalMultiplier ms per byte plus
// WriteTotalConstant ms. A failing system call raises EComPort with errno as
// its error code. The destructor gives the device back.
#pragma once

#include <cstdint>
#include <string>

#include "PollHost.h"

class TComPort : public IComPort {
public:
    // "COMn" names /dev/ttyS(n-1); anything else is the device's own path.
    explicit TComPort(std::string port = "COM1");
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
    // Gives the device back: the lock, the exclusive flag, the descriptor.
    void Close() noexcept;

    std::int32_t WriteStr(const Text& text) override;
    std::int32_t InputCount() override;
    std::int32_t ReadStr(Text& text, std::int32_t count) override;
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;

private:
    // Takes up to count queued bytes; raises the read failure.
    std::int32_t Take(std::uint8_t* bytes, std::int32_t count);

    std::string PortName;
    std::string Device;
    int Fd = -1;
};
