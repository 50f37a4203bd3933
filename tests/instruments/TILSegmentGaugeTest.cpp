// The gauge widget: its settings, its Value and what it paints.
#include <QImage>
#include <QtTest>

#include <cmath>
#include <cstddef>

#include "PaintProbe.h"
#include "SegmentCells.h"
#include "SegmentGeometry.h"
#include "TILSegmentGauge.h"

namespace {

constexpr QRgb Lit = 0xFF00FF00;
constexpr QRgb Unlit = 0xFF003800;  // red 0, green 56, blue 0
constexpr QRgb Black = 0xFF000000;

QRgb PixelAt(const QImage& image, const GaugePoint& p)
{
    return image.pixel(static_cast<int>(std::floor(p.X)), static_cast<int>(std::floor(p.Y)));
}

// The gauge painted into an image of its own size.
QImage Painted(TILSegmentGauge& gauge)
{
    return gauge.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Digit cells written as in the display tables: a figure per cell, '.' after a lit point.
std::vector<CellShow> Cells(const QString& text)
{
    std::vector<CellShow> cells;
    for (QChar c : text) {
        if (c == '.')
            cells.back().PointLit = true;
        else
            cells.push_back({static_cast<char>(c.toLatin1()), false});
    }
    return cells;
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
        QTest::newRow("tenths 0.0") << 4 << 1 << true << 0.0 << false << QStringLiteral("  0.0");
        QTest::newRow("tenths -0.1") << 4 << 1 << true << -0.1 << true << QStringLiteral("  0.1");
        QTest::newRow("tenths 25.3") << 4 << 1 << true << 25.3 << false << QStringLiteral(" 25.3");
        QTest::newRow("tenths -12.5") << 4 << 1 << true << -12.5 << true << QStringLiteral(" 12.5");
        QTest::newRow("tenths 999.9") << 4 << 1 << true << 999.9 << false << QStringLiteral("999.9");
        QTest::newRow("tenths 1000") << 4 << 1 << true << 1000.0 << false << QStringLiteral("----");
        QTest::newRow("tenths -1000") << 4 << 1 << true << -1000.0 << true << QStringLiteral("----");
        QTest::newRow("tenths 999999") << 4 << 1 << true << 999999.0 << false << QStringLiteral("----");
        QTest::newRow("whole 0") << 5 << 0 << false << 0.0 << false << QStringLiteral("    0");
        QTest::newRow("whole 7") << 5 << 0 << false << 7.0 << false << QStringLiteral("    7");
        QTest::newRow("whole 65535") << 5 << 0 << false << 65535.0 << false << QStringLiteral("65535");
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
        QCOMPARE(expected.size(), shapes.Cells.size());

        auto colour = [](bool lit) { return lit ? Lit : Unlit; };
        QCOMPARE(PixelAt(image, CentreOf(shapes.MinusBar)), colour(minus));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::uint8_t segments = SegmentsOf(expected[i].Figure);
            for (std::size_t s = 0; s < 7; ++s) {
                const QRgb want = colour((segments >> s) & 1u);
                if (PixelAt(image, CentreOf(shapes.Cells[i].Segments[s])) != want)
                    QFAIL(qPrintable(QString("cell %1 segment %2").arg(i).arg(QChar('a' + int(s)))));
            }
            const QRgb point = PixelAt(image, shapes.Cells[i].Point.Centre);
            QCOMPARE(point, points ? colour(expected[i].PointLit) : Black);
        }
        QCOMPARE(image.pixel(0, 0), Black);
        QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), Black);
    }

    // At the panel's own size the middle of a bar is still drawn in flat colour.
    void panelSizeGaugeShowsFlatColours()
    {
        TILSegmentGauge gauge;
        gauge.resize(73, 25);
        gauge.SetValue(-8.0);  // "  8.0": cell 2 all lit, cell 3 an unlit middle bar
        const QImage image = Painted(gauge);
        const GaugeShapes shapes = LayOutGauge(73, 25, 4);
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
        QCOMPARE(PixelAt(image, CentreOf(shapes.Cells[3].Segments[6])), QRgb(0xFF381C00));
        QCOMPARE(image.pixel(0, 0), QRgb(0xFF101010));
    }
};

QTEST_MAIN(TILSegmentGaugeTest)
#include "TILSegmentGaugeTest.moc"
