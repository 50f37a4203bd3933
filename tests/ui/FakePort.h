// A serial port for window tests: opens, takes whatever is written, answers
// from a queue the test fills, and fails its writes on demand.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "Failures.h"
#include "PollHost.h"

// Held by shared_ptr, so the test can keep filling it and reading its counters after the window
// owns the port.
struct FakePortState {
    bool Opened = false;
    int OpenCalls = 0;
    int WriteCalls = 0;
    std::deque<std::uint8_t> Incoming;
    int WriteErrorCode = 0;  // not 0: every Write fails with this system error
};

// Every FakePort built over the same state sees the same queue and counters.
class FakePort : public IComPort {
public:
    explicit FakePort(std::shared_ptr<FakePortState> state) : State(std::move(state)) {}

    void Open() override
    {
        ++State->OpenCalls;
        State->Opened = true;
    }
    // Claims every character was written, without counting the call or ever failing.
    std::int32_t WriteStr(const Text& text) override { return static_cast<std::int32_t>(text.size()); }
    std::int32_t InputCount() override { return static_cast<std::int32_t>(State->Incoming.size()); }
    std::int32_t ReadStr(Text& text, std::int32_t count) override
    {
        text.clear();
        while (count-- > 0 && !State->Incoming.empty()) {
            // Each byte widens to one UTF-16 unit of the same value, so 0xB0 becomes U+00B0.
            text += static_cast<char16_t>(State->Incoming.front());
            State->Incoming.pop_front();
        }
        return static_cast<std::int32_t>(text.size());
    }
    // Takes at most count bytes off the front of Incoming and returns how many it took, which is 0
    // once the queue is empty.
    std::int32_t Read(void* buffer, std::int32_t count) override
    {
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::int32_t n = 0;
        for (; n < count && !State->Incoming.empty(); ++n) {
            out[n] = State->Incoming.front();
            State->Incoming.pop_front();
        }
        return n;
    }
    std::int32_t Write(const void*, std::int32_t count) override
    {
        // Counted before the error check, so failed writes also show in WriteCalls.
        ++State->WriteCalls;
        if (State->WriteErrorCode != 0)
            throw EComPort(ComPortFailure::WriteText, ComPortFailure::WriteCode, State->WriteErrorCode);
        return count;
    }

private:
    std::shared_ptr<FakePortState> State;
};
