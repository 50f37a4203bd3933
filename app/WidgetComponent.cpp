/*
 * Exposes a QObject as a component: its name, the integer dynamic properties "tag" and
 * "helpContext", and casts to gauge or LED.
 */
#include "WidgetComponent.h"

#include <QObject>
#include <QVariant>

#include "TILLed.h"
#include "TILSegmentGauge.h"

std::int32_t IntegerProperty(const QObject& object, const char* name)
{
    bool ok = false;
    // toInt fails on a missing or non-numeric property, which then reads 0.
    const int value = object.property(name).toInt(&ok);
    return ok ? value : 0;
}

TWidgetComponent::TWidgetComponent(QObject& object) : Object(&object) {}

std::string TWidgetComponent::Name() const
{
    return Object ? Object->objectName().toStdString() : std::string();
}

std::int32_t TWidgetComponent::Tag() const
{
    return Object ? IntegerProperty(*Object, "tag") : 0;
}

std::int32_t TWidgetComponent::HelpContext() const
{
    return Object ? IntegerProperty(*Object, "helpContext") : 0;
}

// Null when the object is gone or is of another class.
ISegmentGauge* TWidgetComponent::AsSegmentGauge()
{
    return qobject_cast<TILSegmentGauge*>(Object.data());
}

ILed* TWidgetComponent::AsLed()
{
    return qobject_cast<TILLed*>(Object.data());
}
