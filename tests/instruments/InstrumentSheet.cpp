// Paints the gauges and LEDs of the indicator panel in the states they can show,
// at the panel's sizes, into one picture to look at beside a screenshot of the
// window: instruments_sheet [out.png [scale]].
#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "TILLed.h"
#include "TILSegmentGauge.h"

namespace {

// Puts the value's label in the given column and the gauge in the next one, at the fixed size of
// 73 by 25. The 'g' format with eight significant digits prints 999999 in full rather than as
// 1e+06.
void AddGauge(QGridLayout* grid, int row, int column, int digits, int decimals, bool points, double value)
{
    auto* gauge = new TILSegmentGauge;
    gauge->setNumberDigits(digits);
    gauge->setPrecisionDigits(decimals);
    gauge->setDecimalPointVisible(points);
    gauge->setFixedSize(73, 25);
    gauge->SetValue(value);
    grid->addWidget(new QLabel(QString::number(value, 'g', 8)), row, column);
    grid->addWidget(gauge, row, column + 1);
}

void AddLed(QGridLayout* grid, int row, int column, const QString& caption, QRgb color, bool value)
{
    auto* led = new TILLed;
    led->setColor(QColor::fromRgba(color));
    led->setFixedSize(23, 23);
    led->SetValue(value);
    grid->addWidget(new QLabel(caption), row, column);
    grid->addWidget(led, row, column + 1);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("instruments_sheet.png");
    // A scale that is not a number gives 0 from toInt, which max raises to 1; with no second
    // argument it is 3.
    const int scale = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;

    QWidget sheet;
    auto* grid = new QGridLayout(&sheet);
    const double tenths[] = {0.0, 0.5, -0.1, 25.3, -12.5, 999.9, -999.9, 1000.0, -1000.0, 999999.0};
    const double whole[] = {0.0, 7.0, 258.0, 65535.0, 999999.0};
    int row = 0;
    // Tenths go to the four-digit, one-decimal gauges in columns 0 and 1; whole numbers go to the
    // five-digit gauges in columns 2 and 3, from row 0 again.
    for (double v : tenths)
        AddGauge(grid, row++, 0, 4, 1, true, v);
    row = 0;
    for (double v : whole)
        AddGauge(grid, row++, 2, 5, 0, false, v);
    const struct {
        const char* Caption;
        QRgb Color;
    } leds[] = {{"Run", 0xFF00FF00}, {"Enabled", 0xFF00FFFF}, {"Error", 0xFFFF0000}};
    // The whole-number loop leaves row at 5, so the LEDs fill rows 5 to 10 below those gauges,
    // each colour off and then on.
    for (const auto& led : leds) {
        AddLed(grid, row, 2, QStringLiteral("%1 off").arg(led.Caption), led.Color, false);
        AddLed(grid, row + 1, 2, QStringLiteral("%1 on").arg(led.Caption), led.Color, true);
        row += 2;
    }
    // Gives the sheet its layout's size before grabbing, so the picture holds every row and
    // column.
    sheet.adjustSize();

    const QImage image = sheet.grab().toImage();
    // FastTransformation enlarges each pixel to a square block, 3 by 3 at the default scale, so
    // the segments' edges stay sharp to compare.
    const QImage scaled = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
