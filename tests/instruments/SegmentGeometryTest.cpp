// Where the gauge's cells and segments lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>

#include "SegmentGeometry.h"

namespace {

TEST(GaugeGeometry, CellWidthSharesTheWidthLessOnePixel)
{
    EXPECT_NEAR(LayOutGauge(73, 25, 4).CellWidth, 15.652, 0.001);
    EXPECT_NEAR(LayOutGauge(73, 25, 5).CellWidth, 12.857, 0.001);
    EXPECT_EQ(LayOutGauge(73, 25, 4).Cells.size(), 4u);
}

struct Size {
    double Width;
    double Height;
    int Cells;
};

void PrintTo(const Size& s, std::ostream* os)
{
    *os << s.Width << " x " << s.Height << ", " << s.Cells << " cells";
}

class GaugeShapesInside : public testing::TestWithParam<Size> {};

void ExpectWithin(const GaugePoint& p, double left, double right, double height)
{
    EXPECT_GE(p.X, left);
    EXPECT_LE(p.X, right);
    EXPECT_GE(p.Y, 0.0);
    EXPECT_LE(p.Y, height);
}

// Every segment and point stays inside its own cell, so cells never overlap.
TEST_P(GaugeShapesInside, TheirCells)
{
    const Size s = GetParam();
    const GaugeShapes g = LayOutGauge(s.Width, s.Height, s.Cells);
    const double sign = 0.6 * g.CellWidth;
    for (const GaugePoint& p : g.MinusBar)
        ExpectWithin(p, 0, sign, s.Height);
    for (std::size_t i = 0; i < g.Cells.size(); ++i) {
        const double left = sign + static_cast<double>(i) * g.CellWidth;
        const double right = left + g.CellWidth;
        for (const SegmentShape& segment : g.Cells[i].Segments)
            for (const GaugePoint& p : segment)
                ExpectWithin(p, left, right, s.Height);
        const DotShape& dot = g.Cells[i].Point;
        EXPECT_GT(dot.Radius, 0.0);
        ExpectWithin({dot.Centre.X - dot.Radius, dot.Centre.Y - dot.Radius}, left, right, s.Height);
        ExpectWithin({dot.Centre.X + dot.Radius, dot.Centre.Y + dot.Radius}, left, right, s.Height);
    }
}

struct Box {
    double Left, Right, Top, Bottom;
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
};

Box BoxOf(const SegmentShape& segment)
{
    Box b{segment[0].X, segment[0].X, segment[0].Y, segment[0].Y};
    for (const GaugePoint& p : segment) {
        b.Left = std::min(b.Left, p.X);
        b.Right = std::max(b.Right, p.X);
        b.Top = std::min(b.Top, p.Y);
        b.Bottom = std::max(b.Bottom, p.Y);
    }
    return b;
}

// Each segment stands where its letter puts it: a on top, g in the middle, d
// at the bottom, b and c on the right above each other, f and e on the left,
// so that no figure comes out mirrored or upside down.
TEST_P(GaugeShapesInside, SegmentsStandWhereTheirLettersSay)
{
    const Size s = GetParam();
    const GaugeShapes g = LayOutGauge(s.Width, s.Height, s.Cells);
    for (std::size_t i = 0; i < g.Cells.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "cell " << i);
        const auto& seg = g.Cells[i].Segments;
        const Box a = BoxOf(seg[0]), b = BoxOf(seg[1]), c = BoxOf(seg[2]), d = BoxOf(seg[3]),
                  e = BoxOf(seg[4]), f = BoxOf(seg[5]), m = BoxOf(seg[6]);
        // Bars lie across, the sides stand upright.
        for (const Box& across : {a, m, d})
            EXPECT_GT(across.Width(), across.Height());
        for (const Box& upright : {b, c, e, f})
            EXPECT_GT(upright.Height(), upright.Width());
        // Right-hand sides wholly right of the left-hand ones.
        EXPECT_GT(b.Left, f.Right);
        EXPECT_GT(c.Left, e.Right);
        EXPECT_GT(b.Left, e.Right);
        EXPECT_GT(c.Left, f.Right);
        // Top above middle above bottom; upper sides above the lower ones.
        EXPECT_LT(a.Bottom, m.Top);
        EXPECT_LT(m.Bottom, d.Top);
        EXPECT_LT(b.Bottom, c.Top);
        EXPECT_LT(f.Bottom, e.Top);
        // The upper sides between top and middle, the lower ones between
        // middle and bottom; the bars span from the left sides to the right.
        for (const Box& upper : {b, f}) {
            EXPECT_LT(a.Top, upper.Top);
            EXPECT_LT(upper.Bottom, m.Bottom);
        }
        for (const Box& lower : {c, e}) {
            EXPECT_GT(lower.Top, m.Top);
            EXPECT_LT(lower.Bottom, d.Bottom);
        }
        for (const Box& across : {a, m, d}) {
            EXPECT_LT(across.Left, b.Left);
            EXPECT_GT(across.Right, f.Right);
        }
        // The decimal point sits at the lower right, past the figure.
        const DotShape& dot = g.Cells[i].Point;
        EXPECT_GT(dot.Centre.X - dot.Radius, std::max(b.Right, c.Right) - 1e-9);
        EXPECT_GT(dot.Centre.Y, m.Bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GaugeShapesInside, testing::Values(
    Size{73, 25, 4}, Size{73, 25, 5}, Size{365, 125, 4}, Size{400, 20, 5}, Size{40, 200, 3}));

TEST(GaugeGeometry, SegmentCentreIsTheMiddleOfItsBar)
{
    const GaugeShapes g = LayOutGauge(73, 25, 4);
    const GaugePoint middle = CentreOf(g.Cells[0].Segments[6]);  // g, the middle bar
    EXPECT_NEAR(middle.Y, 12.5, 1e-9);
    const GaugePoint top = CentreOf(g.Cells[0].Segments[0]);
    EXPECT_NEAR(top.X, middle.X, 1e-9);
    EXPECT_LT(top.Y, middle.Y);
}

}  // namespace
