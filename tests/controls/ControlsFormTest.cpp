// The controls made from a Designer form through uic, with the properties
// that the window's form sets.
#include <QTest>

#include "ui_ControlsForm.h"

class ControlsFormTest : public QObject {
    Q_OBJECT

private slots:
    void propertiesFromTheForm();
};

// setupUi makes the controls and sets the form's properties on them; the form must be exposed
// before its pixels are grabbed.
void ControlsFormTest::propertiesFromTheForm()
{
    QWidget form;
    Ui::ControlsForm ui;
    ui.setupUi(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(ui.SpinEditAddr->Value(), 15);
    QCOMPARE(ui.SpinEditAddr->text(), QString("15"));
    QCOMPARE(ui.SpeedButtonPause->NumGlyphs(), 4);
    // Four glyphs side by side in a 92-pixel-wide image: 92 / 4 = 23 pixels per glyph.
    QCOMPARE(ui.SpeedButtonPause->Glyph().size(), QSize(92, 23));
    QCOMPARE(ui.SpeedButtonPause->Down(), false);
    // The same pixel is grey while the button is up and red after the click puts it down, so the
    // picture drawn follows Down.
    QCOMPARE(ui.SpeedButtonPause->grab().toImage().pixelColor(7 + 4, 7 + 5), QColor(192, 192, 192));
    QTest::mouseClick(ui.SpeedButtonPause, Qt::LeftButton);
    QCOMPARE(ui.SpeedButtonPause->Down(), true);
    QCOMPARE(ui.SpeedButtonPause->grab().toImage().pixelColor(7 + 4, 7 + 5), QColor(255, 0, 0));
    QVERIFY(ui.Memo->toPlainText().isEmpty());
    ui.Memo->Add(u"Otevírám COM1");
    // Add ends the line with a line end of its own.
    QCOMPARE(ui.Memo->toPlainText(), QString("Otevírám COM1\n"));
}

QTEST_MAIN(ControlsFormTest)
#include "ControlsFormTest.moc"
