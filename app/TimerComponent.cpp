#include "TimerComponent.h"

#include <QVariant>

#include "WidgetComponent.h"

TTimerComponent::TTimerComponent(QTimer& timer) : Timer(&timer) {}

std::string TTimerComponent::Name() const
{
    return Timer ? Timer->objectName().toStdString() : std::string();
}

std::int32_t TTimerComponent::Tag() const
{
    return Timer ? IntegerProperty(*Timer, "tag") : 0;
}

std::int32_t TTimerComponent::HelpContext() const
{
    return 0;  // not a control
}

ISegmentGauge* TTimerComponent::AsSegmentGauge()
{
    return nullptr;
}

ILed* TTimerComponent::AsLed()
{
    return nullptr;
}

void TTimerComponent::SetTag(std::int32_t tag)
{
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
