// Where a seven-segment gauge draws its cells: the minus bar of the sign cell,
// and for each digit cell its seven segments and its decimal point. Pixels,
// origin at the gauge's top-left corner. No drawing here.
#pragma once

#include <array>
#include <vector>

struct GaugePoint {
    double X = 0;
    double Y = 0;
};

// A segment: a bar with pointed ends, six corners.
using SegmentShape = std::array<GaugePoint, 6>;

struct DotShape {
    GaugePoint Centre;
    double Radius = 0;
};

struct DigitCellShapes {
    std::array<SegmentShape, 7> Segments;  // a, b, c, d, e, f, g (bits SegA..SegG in order)
    DotShape Point;                        // at the cell's lower right corner
};

struct GaugeShapes {
    double CellWidth = 0;  // width of a digit cell; the sign cell is 0.6 of it
    SegmentShape MinusBar;
    std::vector<DigitCellShapes> Cells;  // left to right
};

// The width less one pixel holds the sign cell and digitCells cells of equal
// width: a digit cell is (width - 1) / (digitCells + 0.6) pixels wide.
GaugeShapes LayOutGauge(double width, double height, int digitCells);

// The middle of a segment, where it is drawn in flat colour.
GaugePoint CentreOf(const SegmentShape& segment);
