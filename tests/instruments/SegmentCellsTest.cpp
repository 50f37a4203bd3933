// What each cell of a gauge shows, for the tenths and the whole-number gauges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "SegmentCells.h"

namespace {

// The digit cells as text: each cell's figure, followed by '.' when its point is lit.
std::string CellsText(const GaugeShow& show)
{
    std::string text;
    for (const CellShow& c : show.Cells) {
        text += c.Figure;
        if (c.PointLit)
            text += '.';
    }
    return text;
}

struct Row {
    double Value;
    bool Minus;
    const char* Cells;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.Value;
}

class TenthsGauge : public testing::TestWithParam<Row> {};

TEST_P(TenthsGauge, ShowsSignAndCells)
{
    const Row& row = GetParam();
    const GaugeShow show = ShowGauge(row.Value, 4, 1);
    EXPECT_EQ(show.MinusLit, row.Minus);
    EXPECT_EQ(CellsText(show), row.Cells);
}

INSTANTIATE_TEST_SUITE_P(Table, TenthsGauge, testing::Values(
    Row{0.0, false, "  0.0"},
    Row{0.5, false, "  0.5"},
    Row{-0.1, true, "  0.1"},
    Row{25.3, false, " 25.3"},
    Row{-12.5, true, " 12.5"},
    Row{999.9, false, "999.9"},
    Row{-999.9, true, "999.9"},
    Row{1000.0, false, "----"},
    Row{3276.6, false, "----"},
    Row{-1000.0, true, "----"},
    Row{-3276.8, true, "----"},
    Row{99999.0, false, "----"},
    // Every tenth that reaches the gauge rounds to its own digits.
    Row{0.1, false, "  0.1"},
    Row{0.3, false, "  0.3"},
    Row{0.7, false, "  0.7"},
    Row{1.1, false, "  1.1"},
    Row{102.3, false, "102.3"},
    Row{-327.7, true, "327.7"},
    // Rounding to the nearest tenth, a half away from zero.
    Row{999.94, false, "999.9"},
    Row{999.95, false, "----"},
    Row{0.04, false, "  0.0"},
    Row{-0.04, true, "  0.0"}));

TEST(TenthsGauge, EveryTenthUpToTheWidestIsShownAsItsOwnDigits)
{
    for (int tenths = -9999; tenths <= 9999; ++tenths) {
        const GaugeShow show = ShowGauge(tenths / 10.0, 4, 1);
        std::string digits;
        for (const CellShow& c : show.Cells)
            if (c.Figure != ' ')
                digits += c.Figure;
        ASSERT_EQ(std::stoi(digits), std::abs(tenths)) << tenths;
        ASSERT_EQ(show.MinusLit, tenths < 0) << tenths;
    }
}

class WholeGauge : public testing::TestWithParam<Row> {};

TEST_P(WholeGauge, ShowsSignAndCells)
{
    const Row& row = GetParam();
    const GaugeShow show = ShowGauge(row.Value, 5, 0);
    EXPECT_EQ(show.MinusLit, row.Minus);
    EXPECT_EQ(CellsText(show), row.Cells);
}

// With no decimals the units cell is the rightmost; its point is for the gauge
// to draw or not (the whole-number gauges draw none).
INSTANTIATE_TEST_SUITE_P(Table, WholeGauge, testing::Values(
    Row{0.0, false, "    0."},
    Row{7.0, false, "    7."},
    Row{258.0, false, "  258."},
    Row{65535.0, false, "65535."},
    Row{99999.0, false, "99999."},
    Row{100000.0, false, "-----"},
    Row{-99999.0, true, "99999."}));

TEST(GaugeCells, ValuesThatAreNoNumberShowDashes)
{
    EXPECT_EQ(CellsText(ShowGauge(std::numeric_limits<double>::quiet_NaN(), 4, 1)), "----");
    EXPECT_EQ(CellsText(ShowGauge(std::numeric_limits<double>::infinity(), 4, 1)), "----");
    const GaugeShow minusInfinity = ShowGauge(-std::numeric_limits<double>::infinity(), 4, 1);
    EXPECT_EQ(CellsText(minusInfinity), "----");
    EXPECT_TRUE(minusInfinity.MinusLit);
}

TEST(GaugeCells, CountsOutsideTheRangeAreHeldWithinIt)
{
    EXPECT_EQ(CellsText(ShowGauge(5.0, -3, 1)), "");
    EXPECT_EQ(CellsText(ShowGauge(5.0, 1000, 0)).size(), std::size_t{MaxDigitCells + 1});
    EXPECT_EQ(CellsText(ShowGauge(5.0, 4, -2)), "   5.");
    // More decimals than cells: no units cell, every cell a fraction digit.
    EXPECT_EQ(CellsText(ShowGauge(0.05, 4, 5)), "5000");
    EXPECT_EQ(CellsText(ShowGauge(0.5, 4, 5)), "----");
    EXPECT_EQ(CellsText(ShowGauge(99999.0, 4, 1000)), "----");
}

TEST(GaugeCells, TheWidestCountStillFillsEveryCell)
{
    const GaugeShow show = ShowGauge(99999.0, MaxDigitCells, MaxDigitCells - 5);
    EXPECT_EQ(CellsText(show), "99999.0000000000000");
}

TEST(SevenSegments, FiguresLightTheirSegments)
{
    EXPECT_EQ(SegmentsOf('0'), SegA | SegB | SegC | SegD | SegE | SegF);
    EXPECT_EQ(SegmentsOf('1'), SegB | SegC);
    EXPECT_EQ(SegmentsOf('2'), SegA | SegB | SegD | SegE | SegG);
    EXPECT_EQ(SegmentsOf('3'), SegA | SegB | SegC | SegD | SegG);
    EXPECT_EQ(SegmentsOf('4'), SegB | SegC | SegF | SegG);
    EXPECT_EQ(SegmentsOf('5'), SegA | SegC | SegD | SegF | SegG);
    EXPECT_EQ(SegmentsOf('6'), SegA | SegC | SegD | SegE | SegF | SegG);
    EXPECT_EQ(SegmentsOf('7'), SegA | SegB | SegC);
    EXPECT_EQ(SegmentsOf('8'), 0x7F);
    EXPECT_EQ(SegmentsOf('9'), SegA | SegB | SegC | SegD | SegF | SegG);
    EXPECT_EQ(SegmentsOf('-'), SegG);
    EXPECT_EQ(SegmentsOf(' '), 0);
}

}  // namespace
