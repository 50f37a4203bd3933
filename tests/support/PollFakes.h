// Fakes of the window's parts that the poll logic reaches: the log, the spin
// boxes, the pause button, the timer and the component list with gauges and
// LEDs that behave as the panel's do.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PollHost.h"

// A log whose chosen append can fail, as an append fails when memory runs out:
// that one call adds nothing and throws std::bad_alloc, the others go through.
class FakeLog : public ILogLines {
public:
    std::vector<Text> Lines;
    int AddCalls = 0;
    // The call of Add, counted from 0 by AddCalls, that fails; unset: none.
    std::optional<int> FailingAdd;

    std::int32_t Add(const Text& line) override
    {
        if (FailingAdd == AddCalls++)
            throw std::bad_alloc();
        Lines.push_back(line);
        return static_cast<std::int32_t>(Lines.size() - 1);
    }
};

class FakeSpin : public ISpinEdit {
public:
    explicit FakeSpin(std::int32_t v) : V(v) {}
    std::int32_t V;
    std::int32_t Value() const override { return V; }
};

class FakeButton : public ISpeedButton {
public:
    bool IsDown = false;
    bool Down() const override { return IsDown; }
};

class FakeTimer : public ITimer {
public:
    std::int32_t State = 0;
    bool On = true;
    std::int32_t Tag() const override { return State; }
    void SetTag(std::int32_t tag) override { State = tag; }
    bool Enabled() const override { return On; }
    void SetEnabled(bool enabled) override { On = enabled; }
};

// A gauge that clamps like the panel's (-99999 .. 99999) and counts the
// values it actually took.
class FakeGauge : public ISegmentGauge {
public:
    double V = 0.0;
    int Writes = 0;   // every SetValue
    int Changes = 0;  // the ones that changed the value
    double Value() const override { return V; }
    void SetValue(double value) override
    {
        ++Writes;
        value = std::clamp(value, -99999.0, 99999.0);
        if (value != V) {
            V = value;
            ++Changes;
        }
    }
};

class FakeLed : public ILed {
public:
    bool V = false;
    int Writes = 0;
    bool Value() const override { return V; }
    void SetValue(bool value) override
    {
        ++Writes;
        V = value;
    }
};

class FakeComponent : public IComponent {
public:
    enum class Kind { Gauge, Led, Other };
    FakeComponent(std::string name, Kind kind, std::int32_t tag = 0, std::int32_t help = 0)
        : N(std::move(name)), K(kind), T(tag), H(help) {}

    std::string N;
    Kind K;
    std::int32_t T, H;
    FakeGauge Gauge;
    FakeLed Led;

    std::string Name() const override { return N; }
    std::int32_t Tag() const override { return T; }
    std::int32_t HelpContext() const override { return H; }
    ISegmentGauge* AsSegmentGauge() override { return K == Kind::Gauge ? &Gauge : nullptr; }
    ILed* AsLed() override { return K == Kind::Led ? &Led : nullptr; }
};

class FakeComponents : public IComponentList {
public:
    std::vector<std::unique_ptr<FakeComponent>> Items;

    FakeComponent& Add(std::string name, FakeComponent::Kind kind, std::int32_t tag = 0, std::int32_t help = 0)
    {
        Items.push_back(std::make_unique<FakeComponent>(std::move(name), kind, tag, help));
        return *Items.back();
    }
    FakeComponent& Get(const std::string& name)
    {
        for (auto& c : Items)
            if (c->N == name)
                return *c;
        throw std::out_of_range(name);
    }
    std::int32_t ComponentCount() const override { return static_cast<std::int32_t>(Items.size()); }
    IComponent& Components(std::int32_t index) override { return *Items.at(static_cast<std::size_t>(index)); }
};

// Every part of the window but the port, for a host whose port the test picks.
class FakeWindowParts : public IPollHost {
public:
    FakeLog Log;
    FakeSpin Addr{15}, Reg1{16}, N{64};
    FakeButton Pause;
    FakeTimer Tmr;
    FakeComponents Parts;

    ILogLines& MemoLines() override { return Log; }
    ISpinEdit& SpinEditAddr() override { return Addr; }
    ISpinEdit& SpinEditReg1() override { return Reg1; }
    ISpinEdit& SpinEditN() override { return N; }
    ISpeedButton& SpeedButtonPause() override { return Pause; }
    ITimer& Timer() override { return Tmr; }
    IComponentList& Owned() override { return Parts; }
};
