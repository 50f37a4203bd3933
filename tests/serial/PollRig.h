// The poll logic with no window: the shared fakes for the log, the spin boxes,
// the pause button, the timer and the indicators, and a real TComPort as the port.
// Ticks are driven by hand.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PollFakes.h"
#include "PollHost.h"
#include "PollMachine.h"
#include "TComPort.h"

class PollRig : public FakeWindowParts {
public:
    explicit PollRig(TComPort& port) : Port(port), Machine(*this) { Machine.SizeBuffers(); }

    IComPort& ComPort() override { return Port; }

    // One tick; the state it ran in must be the one the test expects.
    void Tick(std::int32_t expectedState)
    {
        ASSERT_EQ(Tmr.State, expectedState);
        Machine.TimerTimer();
    }

    // Waits, as the 500 ms between ticks would, until n bytes are queued.
    bool AwaitBytes(std::int32_t n, int ms = 3000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (Port.InputCount() < n) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A pty reports a little late: let the tail of an answer come in too.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return true;
    }

    TComPort& Port;
    TPollMachine Machine;
};
