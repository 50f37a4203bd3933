// The gauge widget: its settings, its Value and what it paints.
#include <QImage>
#include <QtTest>

#include <cmath>
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "PaintProbe.h"
#include "SegmentCells.h"
#include "SegmentGeometry.h"
#include "TILSegmentGauge.h"

namespace {

// Lit and Black are the gauge's default segment and background colours; Unlit is the default green
// with each channel scaled by 56/255, the same scaling that otherColoursAreUsedAsSet checks with
// orange.
constexpr QRgb Lit = 0xFF00FF00;
constexpr QRgb Unlit = 0xFF003800;  // red 0, green 56, blue 0
constexpr QRgb Black = 0xFF000000;

QRgb PixelAt(const QImage& image, const GaugePoint& p)
{
    // Flooring takes the pixel whose square holds the point, so a centre at 12.7 samples column 12
    // rather than 13.
    return image.pixel(static_cast<int>(std::floor(p.X)), static_cast<int>(std::floor(p.Y)));
}

// The gauge painted into an image of its own size.
QImage Painted(TILSegmentGauge& gauge)
{
    // grab renders the widget through its own paint code; ARGB32 makes pixel() return full QRgb
    // values that compare directly with the constants.
    return gauge.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Digit cells written as in the display tables: a figure per cell, '.' after a lit point.
std::vector<CellShow> Cells(const QString& text)
{
    // A '.' sets the point of the cell before it, so " 25.3" gives four cells: blank, 2, 5 with
    // its point lit, and 3.
    std::vector<CellShow> cells;
    for (QChar c : text) {
        if (c == '.')
            cells.back().PointLit = true;
        else
            cells.push_back({static_cast<char>(c.toLatin1()), false});
    }
    return cells;
}

// The middle of each run of pixels that differ from the background along one
// row (or one column) of the image, between from and to.
std::vector<int> RunMiddles(const QImage& image, bool alongRow, int fixed, int from, int to)
{
    std::vector<int> middles;
    int start = -1;
    // Running v one past `to` closes a run that reaches the last pixel; at v = to + 1, inside is
    // false without reading the image.
    for (int v = from; v <= to + 1; ++v) {
        const bool inside = v <= to && (alongRow ? image.pixel(v, fixed) : image.pixel(fixed, v)) != Black;
        if (inside && start < 0)
            start = v;
        if (!inside && start >= 0) {
            // v is the first background pixel after the run, so the run is start to v - 1: pixels
            // 10 to 14 give the middle 12.
            middles.push_back((start + v - 1) / 2);
            start = -1;
        }
    }
    return middles;
}

// The segments a figure lights, as letters: a top, b upper right, c lower
// right, d bottom, e lower left, f upper left, g middle.
QString LettersOf(char figure)
{
    switch (figure) {
    case '0': return "abcdef";
    case '1': return "bc";
    case '2': return "abdeg";
    case '3': return "abcdg";
    case '4': return "bcfg";
    case '5': return "acdfg";
    case '6': return "acdefg";
    case '7': return "abc";
    case '8': return "abcdefg";
    case '9': return "abcdfg";
    case '-': return "g";
    // Anything else, such as the blank of a leading cell, lights no segment, so a blank cell is
    // expected to read as an empty string.
    default: return "";
    }
}

// Reads the lit segments of digit cell i off the picture alone: the cell's
// place follows from the gauge's width, the figure's extent from the pixels.
// A row a quarter down the figure crosses f then b, a row three quarters down
// e then c, and the column through its middle a, g and d.
QString LitLettersRead(const QImage& image, int digitCells, int i)
{
    // The width holds digitCells cells plus 0.6 of a cell on the left: at 365 pixels and five
    // digits a cell is 364 / 5.6, about 65 pixels, so cell i begins about 39 + 65i pixels in.
    const double cell = (image.width() - 1) / (digitCells + 0.6);
    const int x0 = static_cast<int>(std::ceil(0.6 * cell + i * cell));
    const int x1 = static_cast<int>(std::floor(0.6 * cell + (i + 1) * cell)) - 1;
    // top and bottom are the first and last rows with anything but background inside the cell;
    // unlit segments are drawn too, so a blank cell still has a figure.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        if (!RunMiddles(image, true, y, x0, x1).empty()) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    if (top < 0)
        return "no figure";
    // Left and right from the upper half, where no decimal point lies.
    int left = x1, right = x0;
    for (int y = top; y <= (top + bottom) / 2; ++y)
        for (int x = x0; x <= x1; ++x)
            if (image.pixel(x, y) != Black) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const int height = bottom - top;
    // Unlit segments differ from the background as much as lit ones, so each line crosses every
    // segment it passes, lit or not: two runs in each row and three in the column.
    const std::vector<int> upper = RunMiddles(image, true, top + height / 4, left, right);
    const std::vector<int> lower = RunMiddles(image, true, top + 3 * height / 4, left, right);
    const std::vector<int> column = RunMiddles(image, false, (left + right) / 2, top, bottom);
    // Any other count comes back as text, so the comparison with the expected letters fails and
    // shows what was found.
    if (upper.size() != 2 || lower.size() != 2 || column.size() != 3)
        return QString("runs %1 %2 %3").arg(upper.size()).arg(lower.size()).arg(column.size());

    // In each row the left run is the left segment and the right run the right one, and the column
    // runs from top to bottom are a, g and d; a mirrored or flipped figure therefore reads as
    // other letters.
    const std::pair<char, QRgb> seen[] = {
        {'a', image.pixel((left + right) / 2, column[0])},
        {'b', image.pixel(upper[1], top + height / 4)},
        {'c', image.pixel(lower[1], top + 3 * height / 4)},
        {'d', image.pixel((left + right) / 2, column[2])},
        {'e', image.pixel(lower[0], top + 3 * height / 4)},
        {'f', image.pixel(upper[0], top + height / 4)},
        {'g', image.pixel((left + right) / 2, column[1])},
    };
    QString lit;
    for (const auto& [letter, colour] : seen) {
        // Each sampled centre must be exactly Lit or Unlit; any blend fails and reports the colour
        // in hex, eight digits wide.
        if (colour == Lit)
            lit += QChar(letter);
        else if (colour != Unlit)
            return QString("segment %1 in colour %2").arg(QChar(letter)).arg(colour, 8, 16);
    }
    return lit;
}

}  // namespace

class TILSegmentGaugeTest : public QObject {
    Q_OBJECT

private slots:
    void defaultsAreThoseOfATenthsGauge()
    {
        TILSegmentGauge gauge;
        QCOMPARE(gauge.Value(), 0.0);
        QCOMPARE(gauge.NumberDigits(), 4);
        QCOMPARE(gauge.PrecisionDigits(), 1);
        QCOMPARE(gauge.DecimalPointVisible(), true);
        QCOMPARE(gauge.SegmentsColor().rgba(), Lit);
        QCOMPARE(gauge.BackgroundColor().rgba(), Black);
        QCOMPARE(gauge.Min(), -99999.0);
        QCOMPARE(gauge.Max(), 99999.0);
    }

    // The names a layout description sets them by.
    void settingsAreProperties()
    {
        TILSegmentGauge gauge;
        // A true result proves the name is a declared property, not only that the value was taken.
        QVERIFY(gauge.setProperty("NumberDigits", 5));
        QVERIFY(gauge.setProperty("PrecisionDigits", 0));
        QVERIFY(gauge.setProperty("DecimalPointVisible", false));
        QVERIFY(gauge.setProperty("Min", -10.0));
        QVERIFY(gauge.setProperty("Max", 10.0));
        QVERIFY(gauge.setProperty("SegmentsColor", QColor(Qt::red)));
        QVERIFY(gauge.setProperty("BackgroundColor", QColor(Qt::blue)));
        QVERIFY(gauge.setProperty("Value", 3.5));
        QCOMPARE(gauge.NumberDigits(), 5);
        QCOMPARE(gauge.PrecisionDigits(), 0);
        QCOMPARE(gauge.DecimalPointVisible(), false);
        QCOMPARE(gauge.Min(), -10.0);
        QCOMPARE(gauge.Max(), 10.0);
        QCOMPARE(gauge.SegmentsColor(), QColor(Qt::red));
        QCOMPARE(gauge.BackgroundColor(), QColor(Qt::blue));
        QCOMPARE(gauge.property("Value").toDouble(), 3.5);
    }

    void valueIsHeldWithinTheLimits_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("held");
        QTest::newRow("in range") << 25.3 << 25.3;
        QTest::newRow("the limit") << 99999.0 << 99999.0;
        // 999999 is above the default Max of 99999 and is held at that limit; -1e300 and infinity
        // go to the nearest limit in the same way.
        QTest::newRow("0x7FFF marker") << 999999.0 << 99999.0;
        QTest::newRow("far below") << -1e300 << -99999.0;
        QTest::newRow("infinity") << HUGE_VAL << 99999.0;
    }

    void valueIsHeldWithinTheLimits()
    {
        QFETCH(double, set);
        QFETCH(double, held);
        TILSegmentGauge gauge;
        gauge.SetValue(set);
        QCOMPARE(gauge.Value(), held);
    }

    void narrowerLimitsPullTheValueIn()
    {
        TILSegmentGauge gauge;
        gauge.SetValue(500.0);
        gauge.setMax(100.0);
        QCOMPARE(gauge.Value(), 100.0);
        // Setting Min to 200, above both the held 100 and Max, moves the value up to 200: the new
        // lower limit wins over the held value.
        gauge.setMin(200.0);
        QCOMPARE(gauge.Value(), 200.0);
    }

    void anEqualValueIsNotRepainted()
    {
        PaintProbe<TILSegmentGauge, double> gauge;
        gauge.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gauge));
        QTRY_VERIFY(gauge.Paints > 0);

        gauge.Paints = 0;
        gauge.SetValue(12.5);
        QCOMPARE(gauge.Paints, 0);  // marked only; painted once the step is over
        QTRY_COMPARE(gauge.Paints, 1);

        gauge.SetValue(12.5);
        // 999999 is clamped to 99999, a change from 12.5 that asks for the second paint; the next
        // two calls find 99999 already held and ask for none.
        gauge.SetValue(999999.0);
        gauge.SetValue(99999.0);  // already held after the clamp
        gauge.SetValue(99999.0);
        QTRY_COMPARE(gauge.Paints, 2);
        QTest::qWait(50);
        QCOMPARE(gauge.Paints, 2);

        gauge.SetValue(99999.0);
        QTest::qWait(50);
        QCOMPARE(gauge.Paints, 2);
    }

    void twoValuesInOneStepPaintOnlyTheSecond()
    {
        PaintProbe<TILSegmentGauge, double> gauge;
        gauge.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gauge));
        QTRY_VERIFY(gauge.Paints > 0);

        gauge.Paints = 0;
        gauge.SetValue(2.5);
        // Both calls come before the event loop runs, so the single paint shows only 258.
        gauge.SetValue(258.0);
        QTRY_COMPARE(gauge.Paints, 1);
        QTest::qWait(50);
        QCOMPARE(gauge.Paints, 1);
        QCOMPARE(gauge.PaintedValue, 258.0);
    }

    // Every segment, point and minus bar sampled where it is flat colour, on a
    // gauge five times the panel's size.
    void paintsTheFigures_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("points");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<QString>("cells");
        // The cells column is what each digit cell should show, with '.' after a cell whose point
        // is lit; a blank is a leading cell with nothing lit.
        QTest::newRow("tenths 0.0") << 4 << 1 << true << 0.0 << false << QStringLiteral("  0.0");
        // A negative value lights the minus bar and shows its magnitude, so -0.1 reads like 0.1.
        QTest::newRow("tenths -0.1") << 4 << 1 << true << -0.1 << true << QStringLiteral("  0.1");
        QTest::newRow("tenths 25.3") << 4 << 1 << true << 25.3 << false << QStringLiteral(" 25.3");
        QTest::newRow("tenths -12.5") << 4 << 1 << true << -12.5 << true << QStringLiteral(" 12.5");
        QTest::newRow("tenths 999.9") << 4 << 1 << true << 999.9 << false << QStringLiteral("999.9");
        // 1000 needs four whole digits, but four cells with one decimal hold at most 999.9, so
        // every cell shows only its middle bar and no point is lit.
        QTest::newRow("tenths 1000") << 4 << 1 << true << 1000.0 << false << QStringLiteral("----");
        QTest::newRow("tenths -1000") << 4 << 1 << true << -1000.0 << true << QStringLiteral("----");
        QTest::newRow("tenths 999999") << 4 << 1 << true << 999999.0 << false << QStringLiteral("----");
        QTest::newRow("whole 0") << 5 << 0 << false << 0.0 << false << QStringLiteral("    0");
        QTest::newRow("whole 7") << 5 << 0 << false << 7.0 << false << QStringLiteral("    7");
        QTest::newRow("whole 65535") << 5 << 0 << false << 65535.0 << false << QStringLiteral("65535");
        // 999999 is clamped to the default Max of 99999, which five whole digits show in full.
        QTest::newRow("whole 999999") << 5 << 0 << false << 999999.0 << false << QStringLiteral("99999");
    }

    void paintsTheFigures()
    {
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(bool, points);
        QFETCH(double, value);
        QFETCH(bool, minus);
        QFETCH(QString, cells);

        TILSegmentGauge gauge;
        gauge.setNumberDigits(digits);
        gauge.setPrecisionDigits(decimals);
        gauge.setDecimalPointVisible(points);
        gauge.resize(73 * 5, 25 * 5);
        gauge.SetValue(value);
        const QImage image = Painted(gauge);
        const GaugeShapes shapes = LayOutGauge(image.width(), image.height(), digits);
        const std::vector<CellShow> expected = Cells(cells);
        // The layout is worked out again from the image's size, and its cell count must match the
        // expected text before any pixel is sampled.
        QCOMPARE(expected.size(), shapes.Cells.size());

        auto colour = [](bool lit) { return lit ? Lit : Unlit; };
        QCOMPARE(PixelAt(image, CentreOf(shapes.MinusBar)), colour(minus));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Bit s of the mask is segment s, with a as bit 0; the failure message turns s back
            // into that letter.
            const std::uint8_t segments = SegmentsOf(expected[i].Figure);
            for (std::size_t s = 0; s < 7; ++s) {
                const QRgb want = colour((segments >> s) & 1u);
                if (PixelAt(image, CentreOf(shapes.Cells[i].Segments[s])) != want)
                    QFAIL(qPrintable(QString("cell %1 segment %2").arg(i).arg(QChar('a' + int(s)))));
            }
            const QRgb point = PixelAt(image, shapes.Cells[i].Point.Centre);
            // With points hidden, the point's centre shows the background.
            QCOMPARE(point, points ? colour(expected[i].PointLit) : Black);
        }
        QCOMPARE(image.pixel(0, 0), Black);
        QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), Black);
    }

    // Every figure read off the picture by where its segments stand, without
    // the gauge's own layout: a figure drawn mirrored or upside down fails.
    void figuresAreNotMirrored_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("figures");
        QTest::newRow("12345 large") << 5 << 0 << 12345.0 << 73 * 5 << QStringLiteral("12345");
        QTest::newRow("67890 large") << 5 << 0 << 67890.0 << 73 * 5 << QStringLiteral("67890");
        QTest::newRow("tenths 234.5") << 4 << 1 << 234.5 << 73 * 5 << QStringLiteral("2345");
        QTest::newRow("tenths 967.2 panel size x3") << 4 << 1 << 967.2 << 73 * 3 << QStringLiteral("9672");
        QTest::newRow("dashes") << 4 << 1 << 1000.0 << 73 * 5 << QStringLiteral("----");
        // The blank leading cell reads as no letters, matching LettersOf(' ').
        QTest::newRow("tenths 25.3 panel size") << 4 << 1 << 25.3 << 73 << QStringLiteral(" 253");
        QTest::newRow("whole 47629 panel size") << 5 << 0 << 47629.0 << 73 << QStringLiteral("47629");
    }

    void figuresAreNotMirrored()
    {
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(int, width);
        QFETCH(QString, figures);

        TILSegmentGauge gauge;
        gauge.setNumberDigits(digits);
        gauge.setPrecisionDigits(decimals);
        gauge.setDecimalPointVisible(decimals > 0);
        // The height keeps the panel's 73 by 25 shape: a width of 73 * 3 = 219 gives a height of
        // 75.
        gauge.resize(width, width * 25 / 73);
        gauge.SetValue(value);
        const QImage image = Painted(gauge);
        // The figures text has one character per digit cell and no '.', since the reader checks
        // segments only.
        for (int i = 0; i < digits; ++i)
            QCOMPARE(LitLettersRead(image, digits, i), LettersOf(figures[i].toLatin1()));
    }

    // At the panel's own size the middle of a bar is still drawn in flat colour.
    void panelSizeGaugeShowsFlatColours()
    {
        TILSegmentGauge gauge;
        gauge.resize(73, 25);
        gauge.SetValue(-8.0);  // "  8.0": cell 2 all lit, cell 3 an unlit middle bar
        const QImage image = Painted(gauge);
        const GaugeShapes shapes = LayOutGauge(73, 25, 4);
        // Segments[6] is g and Segments[0] is a, so cell 2's 8 has g lit, while cell 3's 0 has a
        // lit and g unlit.
        QCOMPARE(PixelAt(image, CentreOf(shapes.MinusBar)), Lit);
        QCOMPARE(PixelAt(image, CentreOf(shapes.Cells[2].Segments[6])), Lit);
        QCOMPARE(PixelAt(image, CentreOf(shapes.Cells[3].Segments[6])), Unlit);
        QCOMPARE(PixelAt(image, CentreOf(shapes.Cells[3].Segments[0])), Lit);
    }

    void otherColoursAreUsedAsSet()
    {
        TILSegmentGauge gauge;
        gauge.setSegmentsColor(QColor::fromRgba(0xFFFF8000));
        gauge.setBackgroundColor(QColor::fromRgba(0xFF101010));
        gauge.resize(73 * 5, 25 * 5);
        gauge.SetValue(-1.0);
        const QImage image = Painted(gauge);
        const GaugeShapes shapes = LayOutGauge(image.width(), image.height(), 4);
        QCOMPARE(PixelAt(image, CentreOf(shapes.MinusBar)), QRgb(0xFFFF8000));
        // Unlit segments take the set colour scaled by 56/255 per channel: 0xFF gives 0x38 and
        // 0x80 gives 0x1C.
        QCOMPARE(PixelAt(image, CentreOf(shapes.Cells[3].Segments[6])), QRgb(0xFF381C00));
        QCOMPARE(image.pixel(0, 0), QRgb(0xFF101010));
    }
};

QTEST_MAIN(TILSegmentGaugeTest)
#include "TILSegmentGaugeTest.moc"
