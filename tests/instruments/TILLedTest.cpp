// The LED widget: its settings, its Value and the colour of its lamp.
#include <QImage>
#include <QtTest>

#include "PaintProbe.h"
#include "TILLed.h"

namespace {

// The colour in the middle of the lamp at the panel's LED size.
QRgb LampColour(TILLed& led)
{
    // A fixed 23 by 23 size makes (11, 11) the centre pixel of the lamp, whatever size the widget
    // had before.
    led.resize(23, 23);
    // Converting to ARGB32 lets the pixel be compared as a plain QRgb against the table's values.
    const QImage image = led.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    return image.pixel(11, 11);
}

}  // namespace

class TILLedTest : public QObject {
    Q_OBJECT

private slots:
    void defaults()
    {
        TILLed led;
        QCOMPARE(led.Value(), false);
        QCOMPARE(led.Color().rgba(), QRgb(0xFF00FF00));
        // setProperty returns true only for a property the class declares, so these checks also
        // prove that Color and Value are declared properties.
        QVERIFY(led.setProperty("Color", QColor::fromRgba(0xFF00FFFF)));
        QVERIFY(led.setProperty("Value", true));
        QCOMPARE(led.Color().rgba(), QRgb(0xFF00FFFF));
        QCOMPARE(led.Value(), true);
    }

    void lampColours_data()
    {
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QRgb>("shown");
        // Each unlit row expects every channel of the lit colour at a third, so 0xFF becomes 0x55.
        QTest::newRow("default, unlit") << QRgb(0) << false << QRgb(0xFF005500);
        QTest::newRow("default, lit") << QRgb(0) << true << QRgb(0xFF00FF00);
        QTest::newRow("Enabled, lit") << QRgb(0xFF00FFFF) << true << QRgb(0xFF00FFFF);
        QTest::newRow("Enabled, unlit") << QRgb(0xFF00FFFF) << false << QRgb(0xFF005555);
        QTest::newRow("Error, lit") << QRgb(0xFFFF0000) << true << QRgb(0xFFFF0000);
        QTest::newRow("Error, unlit") << QRgb(0xFFFF0000) << false << QRgb(0xFF550000);
    }

    void lampColours()
    {
        QFETCH(QRgb, color);
        QFETCH(bool, value);
        QFETCH(QRgb, shown);
        TILLed led;
        // A colour of 0 in the table means setColor is never called, so the widget keeps its
        // default green.
        if (color != 0)
            led.setColor(QColor::fromRgba(color));
        led.SetValue(value);
        QCOMPARE(LampColour(led), shown);
    }

    void anEqualValueIsNotRepainted()
    {
        PaintProbe<TILLed, bool> led;
        led.show();
        QVERIFY(QTest::qWaitForWindowExposed(&led));
        QTRY_VERIFY(led.Paints > 0);

        led.Paints = 0;
        // False is already the default Value, so no repaint is expected.
        led.SetValue(false);
        QTest::qWait(50);
        QCOMPARE(led.Paints, 0);

        led.SetValue(true);
        QCOMPARE(led.Paints, 0);  // marked only; painted once the step is over
        // A second equal value in the same step must not add a paint: the two calls together end
        // in exactly one.
        led.SetValue(true);
        QTRY_COMPARE(led.Paints, 1);
        QCOMPARE(led.PaintedValue, true);
        led.SetValue(true);
        QTest::qWait(50);
        QCOMPARE(led.Paints, 1);
    }
};

QTEST_MAIN(TILLedTest)
#include "TILLedTest.moc"
