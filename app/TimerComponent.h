// The window's 500 ms timer as a component and as the step machine's timer:
// its Tag, the step state, is the timer object's "tag" property.
#pragma once

#include <QPointer>
#include <QTimer>

#include "PollHost.h"

class TTimerComponent : public IComponent, public ITimer {
public:
    explicit TTimerComponent(QTimer& timer);

    std::string Name() const override;
    std::int32_t Tag() const override;  // the component's Tag and the timer's
    std::int32_t HelpContext() const override;
    ISegmentGauge* AsSegmentGauge() override;
    ILed* AsLed() override;

    void SetTag(std::int32_t tag) override;
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;

private:
    QPointer<QTimer> Timer;
};
