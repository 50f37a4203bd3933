/*
 * An LED widget drawn from two pieces of state: the held boolean and the lit colour. The unlit
 * colour is recomputed from Lit on every paint via UnlitLedColor, so setColor changes both.
 */
#include "TILLed.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "IndicatorColors.h"

TILLed::TILLed(QWidget* parent) : QWidget(parent) {}

bool TILLed::Value() const
{
    return Held;
}

void TILLed::SetValue(bool value)
{
    if (value == Held)
        return;
    Held = value;
    update();
}

QColor TILLed::Color() const
{
    return Lit;
}

void TILLed::setColor(const QColor& color)
{
    Lit = color;
    update();
}

QSize TILLed::sizeHint() const
{
    return {23, 23};
}

void TILLed::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QPointF centre = QRectF(rect()).center();
    // Half a pixel less keeps the antialiased edge inside the widget. At 23 by 23 the radius is
    // 11, the rim max(1.5, 1.54) = 1.54 and the body 9.46.
    const double radius = std::min(width(), height()) / 2.0 - 0.5;
    const double rim = std::max(1.5, radius * 0.14);
    const double body = radius - rim;

    // A dark rim, the lamp in flat colour, and a small reflection well clear of
    // the lamp's middle.
    painter.setBrush(QColor(0x30, 0x30, 0x30));
    painter.drawEllipse(centre, radius, radius);
    // Lit and unlit both come from the same Lit.rgba(), so their alpha is the same.
    painter.setBrush(Held ? Lit : QColor::fromRgba(UnlitLedColor(Lit.rgba())));
    painter.drawEllipse(centre, body, body);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawEllipse(centre - QPointF(0.4 * body, 0.42 * body), 0.25 * body, 0.17 * body);
}
