// The poll logic with no window: small fakes for the log, the spin boxes, the
// pause button, the timer and the indicators, and a real TComPort as the port.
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

#include "PollHost.h"
#include "PollMachine.h"
#include "TComPort.h"

struct FakeLog : ILogLines {
    std::int32_t Add(const Text& line) override
    {
        Lines.push_back(line);
        return static_cast<std::int32_t>(Lines.size() - 1);
    }
    std::vector<Text> Lines;
};

struct FakeSpin : ISpinEdit {
    explicit FakeSpin(std::int32_t value) : V(value) {}
    std::int32_t Value() const override { return V; }
    std::int32_t V;
};

struct FakeButton : ISpeedButton {
    bool Down() const override { return IsDown; }
    bool IsDown = false;
};

struct FakeTimer : ITimer {
    std::int32_t Tag() const override { return T; }
    void SetTag(std::int32_t tag) override { T = tag; }
    bool Enabled() const override { return On; }
    void SetEnabled(bool enabled) override { On = enabled; }
    std::int32_t T = 0;
    bool On = true;
};

struct FakeComponent : IComponent {
    FakeComponent(std::string name, std::int32_t tag, std::int32_t mask)
        : N(std::move(name)), T(tag), Mask(mask) {}
    std::string Name() const override { return N; }
    std::int32_t Tag() const override { return T; }
    std::int32_t HelpContext() const override { return Mask; }
    ISegmentGauge* AsSegmentGauge() override { return nullptr; }
    ILed* AsLed() override { return nullptr; }
    std::string N;
    std::int32_t T;
    std::int32_t Mask;
};

struct FakeGauge : FakeComponent, ISegmentGauge {
    FakeGauge(std::string name, std::int32_t tag) : FakeComponent(std::move(name), tag, 0) {}
    ISegmentGauge* AsSegmentGauge() override { return this; }
    double Value() const override { return V; }
    void SetValue(double value) override { V = value; }
    double V = -1.0;  // never set
};

struct FakeLed : FakeComponent, ILed {
    FakeLed(std::string name, std::int32_t tag, std::int32_t mask)
        : FakeComponent(std::move(name), tag, mask) {}
    ILed* AsLed() override { return this; }
    bool Value() const override { return V; }
    void SetValue(bool value) override { V = value; }
    bool V = false;
};

struct FakeComponents : IComponentList {
    std::int32_t ComponentCount() const override { return static_cast<std::int32_t>(Items.size()); }
    IComponent& Components(std::int32_t index) override { return *Items[static_cast<std::size_t>(index)]; }
    template <class T, class... Args>
    T& Add(Args&&... args)
    {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *item;
        Items.push_back(std::move(item));
        return added;
    }
    std::vector<std::unique_ptr<FakeComponent>> Items;
};

class PollRig : public IPollHost {
public:
    explicit PollRig(TComPort& port) : Port(port), Machine(*this) { Machine.SizeBuffers(); }

    IComPort& ComPort() override { return Port; }
    ILogLines& MemoLines() override { return Log; }
    ISpinEdit& SpinEditAddr() override { return Addr; }
    ISpinEdit& SpinEditReg1() override { return Reg1; }
    ISpinEdit& SpinEditN() override { return N; }
    ISpeedButton& SpeedButtonPause() override { return Pause; }
    ITimer& Timer() override { return Clock; }
    IComponentList& Owned() override { return Components; }

    // One tick; the state it ran in must be the one the test expects.
    void Tick(std::int32_t expectedState)
    {
        ASSERT_EQ(Clock.T, expectedState);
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
    FakeLog Log;
    FakeSpin Addr{15};
    FakeSpin Reg1{16};
    FakeSpin N{64};
    FakeButton Pause;
    FakeTimer Clock;
    FakeComponents Components;
    TPollMachine Machine;
};
