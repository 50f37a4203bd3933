// The indicator grid as designed: for each row its caption, the component
// names and registers of its four cells, and for an LED row its bit mask and
// lit colour; for each column its caption and left edges.
#pragma once

#include <QRgb>
#include <array>

// Tenths and Whole are gauge kinds that differ in digit count and decimal point; Led cells are
// lamps.
enum class Kind { Tenths, Led, Whole };

struct Cell {
    const char* Name;
    // The number the component must carry as its Tag.
    int Register;
};

struct Row {
    const char* Caption;
    const char* Label;
    int CaptionTop;
    int CaptionWidth;
    Kind IndicatorKind;
    // Sits a few pixels above CaptionTop: 6 for gauge rows (Tlak: 121 and 115) and 3 for LED rows
    // (Run: 232 and 229).
    int IndicatorTop;
    std::array<Cell, 4> Cells;
    // The component carries this mask as its HelpContext. For Run it is 256, bit 8.
    int Mask;    // LEDs only
    QRgb Color;  // LEDs only
};

struct Column {
    const char* Caption;
    const char* Label;
    // GaugeLeft is also the x of the column's caption. LedLeft is 31 pixels further right, or 32
    // pixels in the last column.
    int GaugeLeft;
    int LedLeft;
};

// Full-alpha ARGB values, compared with QColor::rgba().
inline constexpr QRgb Lime = 0xFF00FF00;
inline constexpr QRgb Aqua = 0xFF00FFFF;
inline constexpr QRgb Red = 0xFFFF0000;

// The columns follow the order of the cells in each row; their registers step by 16, as Tlak's 17,
// 33, 49 and 65 show.
inline const std::array<Column, 4> GridColumns = {{
    {"A0", "Label8", 44, 75},
    {"A1", "Label9", 124, 155},
    {"A2", "Label10", 204, 235},
    {"A3", "Label4", 283, 315},
}};

// Top to bottom, the rows are four Tenths gauge rows, seven LED rows and one Whole motor-hour row.
// Several LED rows share registers 16, 32, 48 and 64 and differ only in mask.
inline const std::array<Row, 12> GridRows = {{
    {"Tlak", "Label5", 121, 19, Kind::Tenths, 115,
     {{{"ILSegmentGauge1", 17}, {"ILSegmentGauge2", 33}, {"ILSegmentGauge3", 49}, {"ILSegmentGauge4", 65}}}, 0, 0},
    {"Toil", "Label6", 148, 16, Kind::Tenths, 142,
     {{{"ILSegmentGauge5", 18}, {"ILSegmentGauge6", 34}, {"ILSegmentGauge7", 50}, {"ILSegmentGauge8", 66}}}, 0, 0},
    {"Tmot", "Label7", 175, 24, Kind::Tenths, 169,
     {{{"ILSegmentGauge9", 19}, {"ILSegmentGauge10", 35}, {"ILSegmentGauge11", 51}, {"ILSegmentGauge12", 67}}}, 0, 0},
    {"UsrAO1", "Label11", 202, 37, Kind::Tenths, 196,
     {{{"ILSegmentGauge13", 24}, {"ILSegmentGauge14", 40}, {"ILSegmentGauge15", 56}, {"ILSegmentGauge16", 72}}}, 0, 0},
    {"Run", "Label12", 232, 19, Kind::Led, 229,
     {{{"ILLed1", 16}, {"ILLed2", 32}, {"ILLed3", 48}, {"ILLed4", 64}}}, 256, Lime},
    {"Enabled", "Label13", 254, 38, Kind::Led, 251,
     {{{"ILLed5", 16}, {"ILLed6", 32}, {"ILLed7", 48}, {"ILLed8", 64}}}, 512, Aqua},
    {"Ready", "Label14", 276, 31, Kind::Led, 273,
     {{{"ILLed9", 16}, {"ILLed10", 32}, {"ILLed11", 48}, {"ILLed12", 64}}}, 1024, Lime},
    {"EMV", "Label15", 298, 20, Kind::Led, 295,
     {{{"ILLed13", 29}, {"ILLed14", 45}, {"ILLed15", 61}, {"ILLed16", 77}}}, 16, Aqua},
    {"Error", "Label16", 320, 24, Kind::Led, 317,
     {{{"ILLed17", 16}, {"ILLed18", 32}, {"ILLed19", 48}, {"ILLed20", 64}}}, 128, Red},
    {"TprotM1", "Label17", 342, 40, Kind::Led, 339,
     {{{"ILLed21", 28}, {"ILLed22", 44}, {"ILLed23", 60}, {"ILLed24", 76}}}, 64, Red},
    {"TprotM2", "Label18", 364, 40, Kind::Led, 361,
     {{{"ILLed25", 28}, {"ILLed26", 44}, {"ILLed27", 60}, {"ILLed28", 76}}}, 128, Red},
    {"Motoh", "Label19", 399, 30, Kind::Whole, 393,
     {{{"ILSegmentGaugeMH17", 31}, {"ILSegmentGaugeMH18", 47}, {"ILSegmentGaugeMH19", 63}, {"ILSegmentGaugeMH20", 79}}}, 0, 0},
}};
