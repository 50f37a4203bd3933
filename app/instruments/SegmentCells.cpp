/*
 * Decides, without drawing, what each gauge cell shows, and which segments a figure lights. Counts
 * are clamped to 0..MaxDigitCells, so the powers of ten stay exact and the scaled value fits a
 * 64-bit integer.
 */
#include "SegmentCells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// 10^k for k = 0..MaxDigitCells; all of them are exact doubles.
constexpr std::array<double, MaxDigitCells + 1> PowersOfTen = [] {
    std::array<double, MaxDigitCells + 1> p{};
    double v = 1.0;
    for (double& x : p) {
        x = v;
        v *= 10.0;
    }
    return p;
}();

}  // namespace

int ClampDigitCount(int count)
{
    return std::clamp(count, 0, MaxDigitCells);
}

GaugeShow ShowGauge(double value, int digitCells, int decimals)
{
    const int cells = ClampDigitCount(digitCells);
    const int units = ClampDigitCount(decimals);

    GaugeShow show;
    // Taken from the raw value, so -0.01 with one decimal lights the minus bar over the figures "
    // 0.0"; a NaN never lights it.
    show.MinusLit = value < 0.0;
    // Every cell starts blank and without a point, so the overflow branch only has to set figures.
    show.Cells.assign(static_cast<std::size_t>(cells), CellShow{});

    // The nearest whole number; the product of a decimal fraction and a power of
    // ten lands within a hair of it (25.3 x 10 = 253.00000000000003).
    const double scaled = std::round(std::fabs(value) * PowersOfTen[static_cast<std::size_t>(units)]);
    // Written so that NaN and infinity take this branch too.
    if (!(scaled < PowersOfTen[static_cast<std::size_t>(cells)])) {
        // Example: 1000 with 4 cells and 1 decimal scales to 10000, which is not below 10^4, so
        // all four cells show '-'.
        for (CellShow& c : show.Cells)
            c.Figure = '-';
        return show;
    }

    // Exact, because scaled is a whole number below 10^cells, which is at most 10^18.
    auto n = static_cast<std::uint64_t>(scaled);
    for (int k = 0; k < cells; ++k) {
        const auto digit = static_cast<int>(n % 10);
        n /= 10;
        CellShow& c = show.Cells[static_cast<std::size_t>(cells - 1 - k)];
        // Zeros at or right of the units cell stay, so 0.3 in 4 cells with 1 decimal shows blank,
        // blank, "0." and "3". Only zeros with nothing left above them blank out.
        const bool leadingZero = k > units && digit == 0 && n == 0;
        c.Figure = leadingZero ? ' ' : static_cast<char>('0' + digit);
        // Only the units cell lights its point; with 0 decimals that is the rightmost cell, and
        // with decimals equal to cells no point is lit.
        c.PointLit = k == units;
    }
    return show;
}

std::uint8_t SegmentsOf(char figure)
{
    static constexpr std::array<std::uint8_t, 10> Digits = {
        SegA | SegB | SegC | SegD | SegE | SegF,         // 0
        SegB | SegC,                                     // 1
        SegA | SegB | SegD | SegE | SegG,                // 2
        SegA | SegB | SegC | SegD | SegG,                // 3
        SegB | SegC | SegF | SegG,                       // 4
        SegA | SegC | SegD | SegF | SegG,                // 5
        SegA | SegC | SegD | SegE | SegF | SegG,         // 6
        SegA | SegB | SegC,                              // 7
        SegA | SegB | SegC | SegD | SegE | SegF | SegG,  // 8
        SegA | SegB | SegC | SegD | SegF | SegG,         // 9
    };
    if (figure >= '0' && figure <= '9')
        return Digits[static_cast<std::size_t>(figure - '0')];
    if (figure == '-')
        return SegG;
    // Blanks and any unlisted character light nothing.
    return 0;
}
