/*
 * A spin box whose number lives only in its line-edit text. Value parses that text through
 * SpinTextValue on every call, and setValue writes the decimal form back. stepBy reads, steps
 * through SpinStep and writes the result. keyPressEvent screens typed characters with Typable
 * before the base class sees them and sends refusals to RefuseKey. Page keys and the wheel are
 * ignored so they can reach the parent, and the context menu is the line edit's own.
 */
#include "TSpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include "SpinText.h"

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    // Gives the line edit the text "0" from the start, so Value has a number to read before
    // anything is typed.
    setValue(0);
}

std::int32_t TSpinEdit::Value() const
{
    const QString shown = lineEdit()->text();
    // Views the QString's UTF-16 units in place; the view is only valid for the duration of this
    // call.
    return SpinTextValue(std::u16string_view(reinterpret_cast<const char16_t*>(shown.utf16()),
                                             static_cast<std::size_t>(shown.size())));
}

void TSpinEdit::setValue(int value)
{
    lineEdit()->setText(QString::number(value));
}

void TSpinEdit::stepBy(int steps)
{
    setValue(SpinStep(Value(), steps));
    // Selecting the whole stepped number lets the next typed digit replace it instead of
    // appending.
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    // Read-only disables both arrows and the Up and Down keys.
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();  // no step; the box's parent may take the key
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ctrl, Alt or Meta combinations skip the character check and go to the base class, so Ctrl+V
    // and similar shortcuts still work.
    const bool shortcut =
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.front().isPrint();
    if (enter || (!shortcut && printable && !Typable(typed))) {
        event->accept();
        RefuseKey();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::wheelEvent(QWheelEvent* event)
{
    event->ignore();  // a wheel turned over the panel changes no value
}

void TSpinEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The text box's own menu, without the steps that a spin box adds.
    const QPointer<QMenu> menu = lineEdit()->createStandardContextMenu();
    if (!menu)
        return;
    // The menu deletes itself once closed; popup does not wait for that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void TSpinEdit::RefuseKey()
{
    QApplication::beep();
}

bool TSpinEdit::Typable(const QString& typed) const
{
    // The decimal point is accepted only when it is the whole typed text.
    if (typed == locale().decimalPoint())
        return true;
    for (const QChar c : typed) {
        if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u'-'))
            return false;
    }
    return true;
}
