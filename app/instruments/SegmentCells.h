// What each cell of a seven-segment gauge shows for a value. No drawing here:
// the gauge widget paints what this decides.
#pragma once

#include <cstdint>
#include <vector>

// Segment bits of a seven-segment figure.
enum SegmentBit : std::uint8_t {
    SegA = 1u << 0,  // top
    SegB = 1u << 1,  // upper right
    SegC = 1u << 2,  // lower right
    SegD = 1u << 3,  // bottom
    SegE = 1u << 4,  // lower left
    SegF = 1u << 5,  // upper left
    SegG = 1u << 6,  // middle
};

// One digit cell: its figure (' ' blank, '0' to '9', '-' dash) and whether its
// decimal point is lit. A gauge that draws no decimal points ignores PointLit.
struct CellShow {
    char Figure = ' ';
    bool PointLit = false;
    bool operator==(const CellShow&) const = default;
};

// The whole gauge: the minus bar of the sign cell and the digit cells from left to right.
struct GaugeShow {
    bool MinusLit = false;
    std::vector<CellShow> Cells;
};

// Digit cells and decimals are held within 0..MaxDigitCells, so every whole
// number a gauge can show fits a 64-bit count exactly.
inline constexpr int MaxDigitCells = 18;
int ClampDigitCount(int count);

// The figures of a gauge of digitCells cells with the given number of decimals:
// the digits of round(|value| x 10^decimals) filled from the right, leading zeros
// blank down to the units cell, which lights its point; dashes in every cell when
// the number has more digits than there are cells (or is not a number at all).
// The minus bar is lit for values below 0.
GaugeShow ShowGauge(double value, int digitCells, int decimals);

// The lit segments of a figure; none for a blank or an unknown figure.
std::uint8_t SegmentsOf(char figure);
