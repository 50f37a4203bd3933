// The outside world as the poll logic sees it: the serial port, the log pane,
// the spin boxes, the pause button, the timer and the window's component list.
// The window implements these with its real components; tests use fakes.
#pragma once

#include <cstdint>
#include <string>

// Text as the window and the log pane hold it: UTF-16, one unit per character
// for everything this program writes or receives.
using Text = std::u16string;

class IComPort {
public:
    virtual ~IComPort() = default;
    // Opens the port with its fixed settings; throws on any failure.
    virtual void Open() = 0;
    // Writes one byte per character and returns when the write is complete.
    virtual std::int32_t WriteStr(const Text& text) = 0;
    // Bytes waiting in the receive queue; never waits, takes nothing.
    virtual std::int32_t InputCount() = 0;
    // Takes up to count waiting bytes at once, one character per byte.
    virtual std::int32_t ReadStr(Text& text, std::int32_t count) = 0;
    // Takes up to count waiting bytes at once; returns how many were taken.
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
    // Writes count bytes, waiting until they are out; returns how many went.
    virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
};

// The log pane's lines: append only.
class ILogLines {
public:
    virtual ~ILogLines() = default;
    virtual std::int32_t Add(const Text& line) = 0;
};

class ISpinEdit {
public:
    virtual ~ISpinEdit() = default;
    virtual std::int32_t Value() const = 0;
};

class ISpeedButton {
public:
    virtual ~ISpeedButton() = default;
    virtual bool Down() const = 0;
};

// The 500 ms timer; its Tag holds the step state.
class ITimer {
public:
    virtual ~ITimer() = default;
    virtual std::int32_t Tag() const = 0;
    virtual void SetTag(std::int32_t tag) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

class ISegmentGauge {
public:
    virtual ~ISegmentGauge() = default;
    virtual double Value() const = 0;
    // Clamps to the gauge's limits; a value equal to the one held does nothing.
    virtual void SetValue(double value) = 0;
};

class ILed {
public:
    virtual ~ILed() = default;
    virtual bool Value() const = 0;
    virtual void SetValue(bool value) = 0;
};

// One component owned by the window.
class IComponent {
public:
    virtual ~IComponent() = default;
    virtual std::string Name() const = 0;
    virtual std::int32_t Tag() const = 0;
    virtual std::int32_t HelpContext() const = 0;
    // The class test behind a checked conversion: null when the component is
    // not a segment gauge (or not an LED).
    virtual ISegmentGauge* AsSegmentGauge() = 0;
    virtual ILed* AsLed() = 0;
};

// The window's components by index, in creation order.
class IComponentList {
public:
    virtual ~IComponentList() = default;
    virtual std::int32_t ComponentCount() const = 0;
    virtual IComponent& Components(std::int32_t index) = 0;
};

// Everything the step machine and the indicator pass reach, under the names
// of the window's components.
class IPollHost {
public:
    virtual ~IPollHost() = default;
    virtual IComPort& ComPort() = 0;
    virtual ILogLines& MemoLines() = 0;
    virtual ISpinEdit& SpinEditAddr() = 0;
    virtual ISpinEdit& SpinEditReg1() = 0;
    virtual ISpinEdit& SpinEditN() = 0;
    virtual ISpeedButton& SpeedButtonPause() = 0;
    virtual ITimer& Timer() = 0;
    virtual IComponentList& Owned() = 0;
};
