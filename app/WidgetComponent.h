// A component of the form as the indicator pass sees it: its object name, and
// the Tag and HelpContext that the form stores as the dynamic properties "tag"
// and "helpContext" (0 where the form sets none).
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
