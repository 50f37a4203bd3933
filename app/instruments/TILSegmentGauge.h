// The seven-segment gauge of the indicator panel: a sign cell and a row of digit
// cells showing a floating-point Value held within Min and Max.
#pragma once

#include <QColor>
#include <QWidget>

#include "PollHost.h"

class TILSegmentGauge : public QWidget, public ISegmentGauge {
    Q_OBJECT
    Q_PROPERTY(double Min READ Min WRITE setMin)
    Q_PROPERTY(double Max READ Max WRITE setMax)
    Q_PROPERTY(int NumberDigits READ NumberDigits WRITE setNumberDigits)
    Q_PROPERTY(int PrecisionDigits READ PrecisionDigits WRITE setPrecisionDigits)
    Q_PROPERTY(bool DecimalPointVisible READ DecimalPointVisible WRITE setDecimalPointVisible)
    Q_PROPERTY(QColor SegmentsColor READ SegmentsColor WRITE setSegmentsColor)
    Q_PROPERTY(QColor BackgroundColor READ BackgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(double Value READ Value WRITE SetValue)

public:
    explicit TILSegmentGauge(QWidget* parent = nullptr);

    // Clamped to Min, then to Max; a value equal to the one held does nothing,
    // any other is held and the gauge is marked for repainting.
    double Value() const override;
    void SetValue(double value) override;

    // Changing a limit holds the value within the new limits.
    double Min() const;
    void setMin(double min);
    double Max() const;
    void setMax(double max);

    // Digit cells and decimals, each held within 0..MaxDigitCells.
    int NumberDigits() const;
    void setNumberDigits(int digits);
    int PrecisionDigits() const;
    void setPrecisionDigits(int digits);

    bool DecimalPointVisible() const;
    void setDecimalPointVisible(bool visible);

    // Lit segments; the unlit ones are derived from it.
    QColor SegmentsColor() const;
    void setSegmentsColor(const QColor& color);
    QColor BackgroundColor() const;
    void setBackgroundColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double Held = 0.0;
    double MinLimit = -99999.0;
    double MaxLimit = 99999.0;
    int Digits = 4;
    int Decimals = 1;
    bool PointsVisible = true;
    QColor Lit = QColor::fromRgba(0xFF00FF00);
    QColor Background = QColor::fromRgba(0xFF000000);
};
