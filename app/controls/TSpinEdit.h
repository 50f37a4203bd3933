// A spin box without limits whose Value is read from its text whenever asked.
// The arrows and the Up and Down keys set the text to Value plus or minus one,
// wrapping at the ends of the 32-bit range; nothing else steps: not Page Up or
// Page Down, not the mouse wheel, not the context menu.
// Of the characters typed only digits, signs and the locale's decimal
// separator are taken; any other, and Enter, is refused with a beep. Pasted
// text is taken as it is.
#pragma once

#include <QAbstractSpinBox>

#include "PollHost.h"

class TSpinEdit : public QAbstractSpinBox, public ISpinEdit {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)

public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    // The text as a signed 32-bit number; 0 when it is not one.
    std::int32_t Value() const override;
    void setValue(int value);

    // Sets the text to Value + steps in 32-bit two's complement.
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Called for every refused key; beeps.
    virtual void RefuseKey();

private:
    bool Typable(const QString& typed) const;
};
