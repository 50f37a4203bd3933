// A pseudo-terminal for the port to open: the test holds the master end (the
// far side of the line) and one more descriptor of the device, opened before
// the port, through which it reads the device's settings and flags.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TComPort.h"
#include "TestLockDir.h"

using Bytes = std::vector<std::uint8_t>;

class PtyFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void FarWrite(const Bytes& bytes);
    // What the far side receives within ms, stopping early at `expected` bytes.
    Bytes FarRead(std::size_t expected, int ms = 2000);
    // Polls InputCount until it reaches n (a pty reports a little late).
    static bool WaitForCount(TComPort& port, std::int32_t n, int ms = 2000);
    // The exclusive flag of the device, as its other descriptor sees it.
    int ExclusiveFlag() const;
    void HangUp();

    int Master = -1;
    int Probe = -1;
    std::string Device;
    TempLockDir Locks;  // the lock directory of the ports under test
};
