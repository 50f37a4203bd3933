// The LED of the indicator panel: a round lamp, lit in its Color or unlit in a
// third of it.
#pragma once

#include <QColor>
#include <QWidget>

#include "PollHost.h"

class TILLed : public QWidget, public ILed {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(bool Value READ Value WRITE SetValue)

public:
    explicit TILLed(QWidget* parent = nullptr);

    // A value equal to the one held does nothing; the other is held and the
    // LED is marked for repainting.
    bool Value() const override;
    void SetValue(bool value) override;

    // The lit colour; the unlit one is derived from it.
    QColor Color() const;
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Held = false;
    QColor Lit = QColor::fromRgba(0xFF00FF00);
};
