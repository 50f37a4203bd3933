#include "SegmentGeometry.h"

#include <algorithm>
#include <cstddef>

#include "SegmentCells.h"

namespace {

constexpr double SignCellShare = 0.6;

// Proportions of a digit cell, as shares of the cell's width or height.
constexpr double FigureLeft = 0.10;      // left margin of the figure
constexpr double FigureWidth = 0.62;     // figure width
constexpr double FigureMargin = 0.12;    // top and bottom margin
constexpr double FigureAspect = 0.6;     // widest figure, relative to its height
constexpr double StrokeOfWidth = 0.26;   // segment thickness relative to figure width
constexpr double StrokeOfHeight = 0.14;  // ... but no more than this of its height
constexpr double SegmentGap = 0.15;      // gap at the corners, relative to thickness
constexpr double PointSize = 1.1;        // point diameter relative to thickness

SegmentShape Horizontal(double x1, double x2, double y, double t)
{
    const double g = SegmentGap * t;
    const double h = t / 2;
    return {{{x1 + g, y}, {x1 + g + h, y - h}, {x2 - g - h, y - h},
             {x2 - g, y}, {x2 - g - h, y + h}, {x1 + g + h, y + h}}};
}

SegmentShape Vertical(double x, double y1, double y2, double t)
{
    const double g = SegmentGap * t;
    const double h = t / 2;
    return {{{x, y1 + g}, {x + h, y1 + g + h}, {x + h, y2 - g - h},
             {x, y2 - g}, {x - h, y2 - g - h}, {x - h, y1 + g + h}}};
}

}  // namespace

GaugeShapes LayOutGauge(double width, double height, int digitCells)
{
    const int cells = ClampDigitCount(digitCells);
    GaugeShapes shapes;
    shapes.CellWidth = std::max(0.0, width - 1) / (cells + SignCellShare);
    const double w = shapes.CellWidth;
    const double signWidth = SignCellShare * w;

    const double top = FigureMargin * height;
    const double figH = height - 2 * top;
    const double figW = std::min(FigureWidth * w, FigureAspect * figH);
    const double t = std::min(StrokeOfWidth * figW, StrokeOfHeight * figH);
    const double yTop = top + t / 2;
    const double yMid = top + figH / 2;
    const double yBottom = top + figH - t / 2;

    shapes.MinusBar = Horizontal(0.2 * signWidth, 0.95 * signWidth, yMid, t);

    shapes.Cells.resize(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        const double left = signWidth + i * w + FigureLeft * w;
        const double xl = left + t / 2;
        const double xr = left + figW - t / 2;
        DigitCellShapes& c = shapes.Cells[static_cast<std::size_t>(i)];
        c.Segments = {
            Horizontal(xl, xr, yTop, t),     // a
            Vertical(xr, yTop, yMid, t),     // b
            Vertical(xr, yMid, yBottom, t),  // c
            Horizontal(xl, xr, yBottom, t),  // d
            Vertical(xl, yMid, yBottom, t),  // e
            Vertical(xl, yTop, yMid, t),     // f
            Horizontal(xl, xr, yMid, t),     // g
        };
        const double r = PointSize * t / 2;
        c.Point = {{left + figW + t / 2 + r, top + figH - r}, r};
    }
    return shapes;
}

GaugePoint CentreOf(const SegmentShape& segment)
{
    GaugePoint sum;
    for (const GaugePoint& p : segment) {
        sum.X += p.X;
        sum.Y += p.Y;
    }
    return {sum.X / 6, sum.Y / 6};
}
