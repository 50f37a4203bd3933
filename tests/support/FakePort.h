// A serial port for tests of the poll logic and of the window: it opens, keeps
// every byte written, answers from a receive queue the test fills, and fails
// any one operation on demand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Failures.h"
#include "PollHost.h"

class FakePort : public IComPort {
public:
    enum class Op { Open, WriteStr, InputCount, ReadStr, Read, Write };

    std::deque<std::uint8_t> Incoming;
    std::vector<std::uint8_t> Written;
    // Every byte a read took out of the queue, in order.
    std::vector<std::uint8_t> Taken;
    int OpenCalls = 0;   // every call, the failing ones included
    int WriteCalls = 0;  // likewise
    bool Opened = false;
    // FailOp throws after FailAfter successful calls of it, and from then on
    // at every call; unset: nothing fails.
    std::optional<Op> FailOp;
    int FailAfter = 0;
    // What it throws: the port's own failure, or one of another kind.
    enum class Failure { ComPort, OutOfMemory, Plain, NotAnException };
    Failure FailWith = Failure::ComPort;
    // Read delivers nothing although bytes are queued.
    bool ReadDeliversNothing = false;

    void Queue(std::initializer_list<std::uint8_t> bytes) { Incoming.insert(Incoming.end(), bytes); }
    void Queue(const std::vector<std::uint8_t>& bytes) { Incoming.insert(Incoming.end(), bytes.begin(), bytes.end()); }

    void Open() override
    {
        ++OpenCalls;
        Maybe(Op::Open, "open failed", 0, 2);
        Opened = true;
    }
    std::int32_t WriteStr(const Text& text) override
    {
        Maybe(Op::WriteStr, ComPortFailure::WriteText, ComPortFailure::WriteCode, 5);
        for (char16_t c : text)
            Written.push_back(static_cast<std::uint8_t>(c));
        return static_cast<std::int32_t>(text.size());
    }
    std::int32_t InputCount() override
    {
        Maybe(Op::InputCount, ComPortFailure::QueueText, ComPortFailure::QueueCode, 5);
        return static_cast<std::int32_t>(std::min<std::size_t>(Incoming.size(), 4095));
    }
    std::int32_t ReadStr(Text& text, std::int32_t count) override
    {
        Maybe(Op::ReadStr, ComPortFailure::ReadText, ComPortFailure::ReadCode, 5);
        text.clear();
        while (count-- > 0 && !Incoming.empty()) {
            text += static_cast<char16_t>(Incoming.front());
            Taken.push_back(Incoming.front());
            Incoming.pop_front();
        }
        return static_cast<std::int32_t>(text.size());
    }
    std::int32_t Read(void* buffer, std::int32_t count) override
    {
        Maybe(Op::Read, ComPortFailure::ReadText, ComPortFailure::ReadCode, 5);
        if (ReadDeliversNothing)
            return 0;
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::int32_t n = 0;
        while (n < count && !Incoming.empty()) {
            out[n++] = Incoming.front();
            Taken.push_back(Incoming.front());
            Incoming.pop_front();
        }
        return n;
    }
    std::int32_t Write(const void* buffer, std::int32_t count) override
    {
        ++WriteCalls;
        Maybe(Op::Write, ComPortFailure::WriteText, ComPortFailure::WriteCode, 5);
        const auto* in = static_cast<const std::uint8_t*>(buffer);
        Written.insert(Written.end(), in, in + count);
        return count;
    }

private:
    void Maybe(Op op, const char* text, int code, int error)
    {
        if (FailOp != op || FailAfter-- > 0)
            return;
        switch (FailWith) {
        case Failure::ComPort: throw EComPort(text, code, error);
        case Failure::OutOfMemory: throw std::bad_alloc();
        case Failure::Plain: throw std::runtime_error("device lost");
        case Failure::NotAnException: throw 42;
        }
    }
};
