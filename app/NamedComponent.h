// A component that is not a widget and carries nothing but its name (the
// serial port): Tag and HelpContext 0, neither gauge nor LED.
#pragma once

#include <string>
#include <utility>

#include "PollHost.h"

class TNamedComponent : public IComponent {
public:
    explicit TNamedComponent(std::string name) : ComponentName(std::move(name)) {}

    std::string Name() const override { return ComponentName; }
    std::int32_t Tag() const override { return 0; }
    std::int32_t HelpContext() const override { return 0; }
    ISegmentGauge* AsSegmentGauge() override { return nullptr; }
    ILed* AsLed() override { return nullptr; }

private:
    std::string ComponentName;
};
