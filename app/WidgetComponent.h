// A component of the window as the indicator pass sees it (a widget of the
// form, or the timer): its object name, and the Tag and HelpContext stored as
// the dynamic properties "tag" and "helpContext" (0 where none is set).
#pragma once

#include <QPointer>

#include "PollHost.h"

class QObject;

class TWidgetComponent : public IComponent {
public:
    explicit TWidgetComponent(QObject& object);

    std::string Name() const override;
    std::int32_t Tag() const override;
    std::int32_t HelpContext() const override;
    ISegmentGauge* AsSegmentGauge() override;
    ILed* AsLed() override;

private:
    QPointer<QObject> Object;
};

// Reads an integer dynamic property; 0 when it is missing or not a number.
std::int32_t IntegerProperty(const QObject& object, const char* name);
