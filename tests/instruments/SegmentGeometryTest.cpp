// Where the gauge's cells and segments lie.
#include <gtest/gtest.h>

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
