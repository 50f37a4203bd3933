/*
 * Checks TSpinEdit, a spin box whose text is free and whose Value is read from that text. Value
 * takes a signed 32-bit decimal with an optional sign, blanks around it and leading zeros, and
 * gives 0 for anything else. Reading never rewrites the text. Up and Down keys and the arrow
 * buttons step from that value and wrap at the 32-bit ends, while page keys, the wheel and the
 * context menu do not step. CountingSpinEdit counts refused keystrokes, so the tests can check the
 * typing filter. EditOf reaches the inner QLineEdit, so text can be set past the filter.
 */
#include <limits>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QStyleOptionSpinBox>
#include <QTest>

#include "TSpinEdit.h"

namespace {

// The 32-bit ends that Value accepts and at which steps wrap.
constexpr int Max = std::numeric_limits<std::int32_t>::max();
constexpr int Min = std::numeric_limits<std::int32_t>::min();

// Counts refused keys instead of beeping.
class CountingSpinEdit : public TSpinEdit {
public:
    using TSpinEdit::TSpinEdit;
    int Refused = 0;

protected:
    // Replaces the base reaction to a refused key, so each refusal is counted instead of heard.
    void RefuseKey() override { ++Refused; }
};

QLineEdit& EditOf(TSpinEdit& spin)
{
    // The first QLineEdit child is the spin box's own text box. Q_ASSERT checks this only in debug
    // builds.
    auto* edit = spin.findChild<QLineEdit*>();
    Q_ASSERT(edit);
    return *edit;
}

}  // namespace

class TSpinEditTest : public QObject {
    Q_OBJECT

private slots:
    void valueIsReadFromText_data();
    void valueIsReadFromText();
    void setValueWritesTheNumber();
    void steps_data();
    void steps();
    void largeStepsWrapRound();
    void theWheelAndTheMenuDoNotStep();
    void arrowButtonsStepFromAnyText();
    void typedCharactersAreFiltered_data();
    void typedCharactersAreFiltered();
    void pastedTextIsTakenAsItIs();
    void nothingRewritesTheText();
};

void TSpinEditTest::valueIsReadFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("number") << "15" << 15;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("minus sign") << "-7" << -7;
    // Leading zeros do not make the number octal: 000064 reads as 64.
    QTest::newRow("leading zeros") << "000064" << 64;
    QTest::newRow("largest") << "2147483647" << Max;
    QTest::newRow("smallest") << "-2147483648" << Min;
    // Twenty characters still fit, because only the value decides whether the text is in range,
    // not its length.
    QTest::newRow("many zeros then largest") << "+00000000002147483647" << Max;
    QTest::newRow("blanks around") << " \t42 " << 42;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("lone minus") << "-" << 0;
    QTest::newRow("lone plus") << "+" << 0;
    QTest::newRow("fraction") << "1.5" << 0;
    QTest::newRow("fraction with comma") << "1,5" << 0;
    // One past Max reads as 0, not clamped to Max.
    QTest::newRow("just above the range") << "2147483648" << 0;
    QTest::newRow("just below the range") << "-2147483649" << 0;
    QTest::newRow("far beyond the range") << "99999999999999999999999" << 0;
    QTest::newRow("two signs") << "+-5" << 0;
    QTest::newRow("sign after digits") << "5-" << 0;
    QTest::newRow("blank inside") << "1 5" << 0;
    QTest::newRow("hexadecimal") << "0x10" << 0;
    QTest::newRow("hexadecimal with dollar") << "$10" << 0;
    QTest::newRow("exponent") << "1e3" << 0;
    QTest::newRow("letters") << "abc" << 0;
    // Only ASCII digits count, so digits of other scripts read as 0.
    QTest::newRow("other script digits") << QString::fromUtf8("\u0661\u0662") << 0;
    QTest::newRow("full-width digits") << QString::fromUtf8("\uFF11\uFF12") << 0;
}

void TSpinEditTest::valueIsReadFromText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    TSpinEdit spin;
    EditOf(spin).setText(text);
    QCOMPARE(spin.Value(), value);
    // Reading the value leaves the text exactly as it was set.
    QCOMPARE(spin.text(), text);
}

void TSpinEditTest::setValueWritesTheNumber()
{
    TSpinEdit spin;
    QCOMPARE(spin.text(), QString("0"));
    spin.setValue(15);
    QCOMPARE(spin.text(), QString("15"));
    // The property that a Designer form sets.
    QVERIFY(spin.setProperty("Value", -64));
    QCOMPARE(spin.text(), QString("-64"));
    QCOMPARE(spin.property("Value").toInt(), -64);
    spin.setValue(Min);
    QCOMPARE(spin.Value(), Min);
}

void TSpinEditTest::steps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");

    QTest::newRow("up from empty") << "" << int(Qt::Key_Up) << "1";
    QTest::newRow("down from 0") << "0" << int(Qt::Key_Down) << "-1";
    QTest::newRow("up from 15") << "15" << int(Qt::Key_Up) << "16";
    QTest::newRow("down from -1") << "-1" << int(Qt::Key_Down) << "-2";
    // Text that reads as 0 steps from 0, so "1.5" goes up to "1".
    QTest::newRow("up from a fraction") << "1.5" << int(Qt::Key_Up) << "1";
    QTest::newRow("down from letters") << "abc" << int(Qt::Key_Down) << "-1";
    QTest::newRow("up from beyond the range") << "2147483648" << int(Qt::Key_Up) << "1";
    QTest::newRow("up from +5") << "+5" << int(Qt::Key_Up) << "6";
    // Past the ends of the 32-bit range the value wraps round.
    QTest::newRow("up at the top") << "2147483647" << int(Qt::Key_Up) << "-2147483648";
    QTest::newRow("down at the bottom") << "-2147483648" << int(Qt::Key_Down) << "2147483647";
    QTest::newRow("down from the top") << "2147483647" << int(Qt::Key_Down) << "2147483646";
    QTest::newRow("up from the bottom") << "-2147483648" << int(Qt::Key_Up) << "-2147483647";
    // Only Up and Down step.
    QTest::newRow("page up") << "15" << int(Qt::Key_PageUp) << "15";
    QTest::newRow("page down") << "15" << int(Qt::Key_PageDown) << "15";
    QTest::newRow("page up near the top") << "2147483640" << int(Qt::Key_PageUp) << "2147483640";
    QTest::newRow("page down from text") << "abc" << int(Qt::Key_PageDown) << "abc";
}

void TSpinEditTest::steps()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, after);
    CountingSpinEdit spin;
    EditOf(spin).setText(text);
    QTest::keyClick(&spin, Qt::Key(key));
    QCOMPARE(spin.text(), after);
    // Stepping keys are never counted as refused.
    QCOMPARE(spin.Refused, 0);
}

void TSpinEditTest::largeStepsWrapRound()
{
    TSpinEdit spin;
    spin.setValue(Max - 1);
    // (Max - 1) + Max = 2^32 - 3, which wraps to -3. Min + 1 + Min = -2^32 + 1, which wraps to 1.
    spin.stepBy(Max);
    QCOMPARE(spin.Value(), -3);
    spin.setValue(Min + 1);
    spin.stepBy(Min);
    QCOMPARE(spin.Value(), 1);
    spin.setValue(Min);
    spin.stepBy(-1);
    QCOMPARE(spin.Value(), Max);
}

void TSpinEditTest::arrowButtonsStepFromAnyText()
{
    TSpinEdit spin;
    spin.resize(40, 22);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    // The option is built as the style would build it for this widget, so subControlRect gives the
    // real arrow buttons, and their centres are clicked.
    QStyleOptionSpinBox option;
    option.initFrom(&spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QPoint up =
        spin.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &spin).center();
    const QPoint down =
        spin.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, &spin).center();

    // Empty text reads as 0, so the up arrow gives "1".
    EditOf(spin).clear();
    QTest::mouseClick(&spin, Qt::LeftButton, {}, up);
    QCOMPARE(spin.text(), QString("1"));
    spin.setValue(0);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, down);
    QCOMPARE(spin.text(), QString("-1"));
    EditOf(spin).setText("2147483647");
    QTest::mouseClick(&spin, Qt::LeftButton, {}, up);
    QCOMPARE(spin.text(), QString("-2147483648"));
    QTest::mouseClick(&spin, Qt::LeftButton, {}, down);
    QCOMPARE(spin.text(), QString("2147483647"));
}

void TSpinEditTest::theWheelAndTheMenuDoNotStep()
{
    QWidget panel;
    auto* spin = new TSpinEdit(&panel);
    spin->resize(40, 22);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    spin->setFocus();
    spin->setValue(15);
    const QPoint centre = spin->rect().center();
    for (const int delta : {120, -120, 480}) {
        // A delta of 120 is one wheel notch and 480 is four; none of them may change the value.
        QWheelEvent wheel(centre, spin->mapToGlobal(centre), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(spin, &wheel);
        QVERIFY(!wheel.isAccepted());  // left to the panel, which scrolls nothing
    }
    QCOMPARE(spin->text(), QString("15"));

    // The context menu is the text box's own: no step entries in it.
    QStringList entries;
    // The zero timer runs once events are processed, while the menu is open. It records the
    // entries and closes the menu, so the test does not hang.
    QTimer::singleShot(0, [&entries] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                entries << action->text();
            menu->close();
        }
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, centre, spin->mapToGlobal(centre));
    QApplication::sendEvent(spin, &menuEvent);
    // Waits, processing events, until the timer has seen the menu.
    QTRY_VERIFY(!entries.isEmpty());
    // Fails on any entry containing "Step", and the message lists every entry.
    QVERIFY2(entries.filter(QStringLiteral("Step"), Qt::CaseInsensitive).isEmpty(), qPrintable(entries.join('|')));
    QCOMPARE(spin->text(), QString("15"));
}

void TSpinEditTest::typedCharactersAreFiltered_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refused");

    const QLocale c = QLocale::c();
    // Czech uses a comma as its decimal separator, so the filter's choice of separator follows the
    // locale.
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    QTest::newRow("digits and signs") << c << "-12+3" << "-12+3" << 0;
    QTest::newRow("decimal point") << c << "1.5" << "1.5" << 0;
    // The comma is refused and dropped: "1,5" becomes "15" with one refusal.
    QTest::newRow("comma is no decimal point here") << c << "1,5" << "15" << 1;
    QTest::newRow("decimal comma") << czech << "1,5" << "1,5" << 0;
    QTest::newRow("point is no decimal point there") << czech << "1.5" << "15" << 1;
    // a, the blank and b are refused, 3 in all; only the 1 stays.
    QTest::newRow("letters and blanks") << c << "a1 b" << "1" << 3;
    QTest::newRow("others") << c << "*/=x$%#" << "" << 7;
    QTest::newRow("accented letter") << c << QString::fromUtf8("1\u00e12") << "12" << 1;
}

void TSpinEditTest::typedCharactersAreFiltered()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, refused);
    CountingSpinEdit spin;
    spin.setLocale(locale);
    EditOf(spin).clear();
    for (const QChar c : typed) {
        // Characters beyond ASCII are sent as an unknown key carrying the character as text, so
        // the filter sees the character itself.
        if (c.unicode() < 128)
            QTest::keyClicks(&spin, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, &spin, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QCOMPARE(spin.text(), text);
    QCOMPARE(spin.Refused, refused);

    // Enter is refused too; control keys work as usual.
    QTest::keyClick(&spin, Qt::Key_Return);
    QTest::keyClick(&spin, Qt::Key_Enter);
    QCOMPARE(spin.Refused, refused + 2);
    QCOMPARE(spin.text(), text);
    // Typing 7, Backspace, Ctrl+A and Delete must empty the box without adding a refusal.
    QTest::keyClicks(&spin, "7");
    QTest::keyClick(&spin, Qt::Key_Backspace);
    QTest::keyClick(&spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&spin, Qt::Key_Delete);
    QCOMPARE(spin.text(), QString());
    QCOMPARE(spin.Refused, refused + 2);
}

void TSpinEditTest::pastedTextIsTakenAsItIs()
{
    CountingSpinEdit spin;
    EditOf(spin).clear();
    QApplication::clipboard()->setText("abc 1.5x");
    // Skips when the clipboard does not keep the text it was given.
    if (QApplication::clipboard()->text() != "abc 1.5x")
        QSKIP("no clipboard on this platform");
    QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
    // Pasting bypasses the filter: the text stays whole, it reads as 0 and nothing is refused.
    QCOMPARE(spin.text(), QString("abc 1.5x"));
    QCOMPARE(spin.Value(), 0);
    QCOMPARE(spin.Refused, 0);

    QApplication::clipboard()->setText(" 42");
    // Selects all first, so the paste replaces the text instead of adding to it.
    QTest::keyClick(&spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(spin.text(), QString(" 42"));
    // A leading blank is allowed, so " 42" reads as 42.
    QCOMPARE(spin.Value(), 42);
}

void TSpinEditTest::nothingRewritesTheText()
{
    // No clamp and no clean-up: not on reading, not when the focus leaves.
    QWidget window;
    auto* spin = new TSpinEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    spin->setFocus();
    EditOf(*spin).setText("-1.5e");
    QCOMPARE(spin->Value(), 0);
    // Moving the focus away must not clean up the unreadable text.
    other->setFocus();
    // Delivers the focus change before the text is checked.
    QCoreApplication::processEvents();
    QVERIFY(other->hasFocus());
    QCOMPARE(spin->text(), QString("-1.5e"));
    // Text out of range is kept as typed and reads as 0, not clamped to Max.
    EditOf(*spin).setText("99999999999");
    QCOMPARE(spin->Value(), 0);
    QCOMPARE(spin->text(), QString("99999999999"));
}

QTEST_MAIN(TSpinEditTest)
#include "TSpinEditTest.moc"
