// The window's 500 ms timer as a component and as the step machine's timer:
// its Tag, the step state, is the timer object's "tag" property. As a
// component it reads like any other (name, Tag, no HelpContext, neither gauge
// nor LED); as the step machine's timer it also writes the Tag and starts and
// stops the timer.
#pragma once

#include <QPointer>
#include <QTimer>

#include "PollHost.h"
#include "WidgetComponent.h"

class TTimerComponent : public TWidgetComponent, public ITimer {
public:
    explicit TTimerComponent(QTimer& timer);

    std::int32_t Tag() const override;  // the component's Tag and the timer's
    void SetTag(std::int32_t tag) override;
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;

private:
    QPointer<QTimer> Timer;
};
