/*
 * Adapts a QTimer both as a component and as the step machine's timer, keeping the step state in
 * the timer's "tag" property.
 */
#include "TimerComponent.h"

#include <QVariant>

TTimerComponent::TTimerComponent(QTimer& timer) : TWidgetComponent(timer), Timer(&timer) {}

std::int32_t TTimerComponent::Tag() const
{
    return TWidgetComponent::Tag();
}

void TTimerComponent::SetTag(std::int32_t tag)
{
    // Once the timer is destroyed, writes are ignored.
    if (Timer)
        Timer->setProperty("tag", tag);
}

bool TTimerComponent::Enabled() const
{
    return Timer && Timer->isActive();
}

void TTimerComponent::SetEnabled(bool enabled)
{
    if (!Timer)
        return;
    if (enabled)
        Timer->start();
    else
        Timer->stop();
}
