/*
 * A gauge widget that holds a value, its limits, the cell counts and the colours; every setter
 * ends in update. paintEvent rebuilds both the figures (ShowGauge) and the shapes (LayOutGauge)
 * from Digits at the current size, so nothing is cached between paints. Both functions clamp
 * Digits the same way, which is why the paint loop can index show.Cells by shape index.
 */
#include "TILSegmentGauge.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>

#include <cstddef>

#include "IndicatorColors.h"
#include "SegmentCells.h"
#include "SegmentGeometry.h"

namespace {

QPolygonF ToPolygon(const SegmentShape& shape)
{
    QPolygonF polygon;
    for (const GaugePoint& p : shape)
        polygon << QPointF(p.X, p.Y);
    return polygon;
}

}  // namespace

TILSegmentGauge::TILSegmentGauge(QWidget* parent) : QWidget(parent) {}

double TILSegmentGauge::Value() const
{
    return Held;
}

void TILSegmentGauge::SetValue(double value)
{
    // Min is applied before Max, so with Min 10 and Max 5 any value ends at 5. A NaN passes both
    // tests and is held, and the gauge then shows dashes.
    if (value < MinLimit)
        value = MinLimit;
    else if (value > MaxLimit)
        value = MaxLimit;
    if (value == Held)
        return;
    Held = value;
    update();
}

double TILSegmentGauge::Min() const
{
    return MinLimit;
}

void TILSegmentGauge::setMin(double min)
{
    MinLimit = min;
    // Re-applying the held value clamps it into the new limits; the gauge repaints only if that
    // moved it.
    SetValue(Held);
}

double TILSegmentGauge::Max() const
{
    return MaxLimit;
}

void TILSegmentGauge::setMax(double max)
{
    MaxLimit = max;
    SetValue(Held);
}

int TILSegmentGauge::NumberDigits() const
{
    return Digits;
}

void TILSegmentGauge::setNumberDigits(int digits)
{
    // Stored clamped, so NumberDigits reads back 18 after setNumberDigits(40).
    Digits = ClampDigitCount(digits);
    update();
}

int TILSegmentGauge::PrecisionDigits() const
{
    return Decimals;
}

void TILSegmentGauge::setPrecisionDigits(int digits)
{
    Decimals = ClampDigitCount(digits);
    update();
}

bool TILSegmentGauge::DecimalPointVisible() const
{
    return PointsVisible;
}

void TILSegmentGauge::setDecimalPointVisible(bool visible)
{
    PointsVisible = visible;
    update();
}

QColor TILSegmentGauge::SegmentsColor() const
{
    return Lit;
}

void TILSegmentGauge::setSegmentsColor(const QColor& color)
{
    Lit = color;
    update();
}

QColor TILSegmentGauge::BackgroundColor() const
{
    return Background;
}

void TILSegmentGauge::setBackgroundColor(const QColor& color)
{
    Background = color;
    update();
}

QSize TILSegmentGauge::sizeHint() const
{
    return {73, 25};
}

void TILSegmentGauge::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The background is filled before antialiasing is switched on, so the whole rectangle is
    // covered without soft edges.
    painter.fillRect(rect(), Background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // Example: a lit red of 200 gives an unlit red of (200 x 22 + 50) / 100 = 44.
    const QColor unlit = QColor::fromRgba(UnlitSegmentColor(Lit.rgba()));
    auto colourOf = [&](bool lit) { return lit ? Lit : unlit; };

    const GaugeShow show = ShowGauge(Held, Digits, Decimals);
    const GaugeShapes shapes = LayOutGauge(width(), height(), Digits);

    painter.setBrush(colourOf(show.MinusLit));
    painter.drawPolygon(ToPolygon(shapes.MinusBar));

    for (std::size_t i = 0; i < shapes.Cells.size(); ++i) {
        const DigitCellShapes& cell = shapes.Cells[i];
        const std::uint8_t segments = SegmentsOf(show.Cells[i].Figure);
        for (std::size_t s = 0; s < cell.Segments.size(); ++s) {
            // Bit s of SegmentsOf matches Segments[s], because SegA is bit 0 and the shapes run a
            // to g.
            painter.setBrush(colourOf((segments >> s) & 1u));
            painter.drawPolygon(ToPolygon(cell.Segments[s]));
        }
        // Hidden points are not painted at all, so the background shows where they would be.
        if (PointsVisible) {
            const DotShape& dot = cell.Point;
            painter.setBrush(colourOf(show.Cells[i].PointLit));
            painter.drawEllipse(QPointF(dot.Centre.X, dot.Centre.Y), dot.Radius, dot.Radius);
        }
    }
}
