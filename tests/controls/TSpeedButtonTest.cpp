/*
 * Checks a toggle button that shows one of four images cut from a horizontal glyph strip, chosen
 * by its state. PauseSign gives the expected colour of every pixel of each 23 x 23 image, and
 * pictureIsFourPauseSigns holds the resource to it. The other tests build a Fixture, grab the
 * button and read pixels offset by 7, where the 23-pixel image sits in the 37-pixel button. The
 * tests also check that clicks toggle Down, that a release outside the button keeps the state,
 * that the button takes no focus, that purple pixels show the plain face and that the glyph count
 * is clamped to 1..4.
 */
#include <QLineEdit>
#include <QTest>

#include "TSpeedButton.h"

namespace {

const QColor Purple(128, 0, 128);
const QColor Black(0, 0, 0);
const QColor Grey(192, 192, 192);
const QColor DarkGrey(128, 128, 128);
const QColor Red(255, 0, 0);
const QColor DarkRed(128, 0, 0);

// The pause sign as drawn for image 0 to 3: two bars at x 2..9 and 13..20,
// y 2..20, a black outline, a two-pixel shade along the right and bottom of
// each face, and the marks of images 1 and 2.
QColor PauseSign(int image, int x, int y)
{
    // Each bar covers eight columns, left to left + 7. A pixel outside both bars, such as x 10..12
    // in the gap, falls through to Purple, the colour the button treats as transparent.
    for (const int left : {2, 13}) {
        const int right = left + 7;
        if (x < left || x > right || y < 2 || y > 20)
            continue;
        if (x == left || x == right || y == 2 || y == 20)
            return Black;
        // The marks sit in column 4: row 8 on images 1 and 2, and row 10 only on image 2.
        // showsTheImageOfItsState tells the disabled image (one mark) from the pressed one (two
        // marks) by these.
        if (x == 4 && ((y == 8 && (image == 1 || image == 2)) || (y == 10 && image == 2)))
            return Black;
        // The outline has already returned, so the shade covers the two columns inside the right
        // edge and the two rows above the bottom edge. For the bar at 2, right is 9, so x 7..8 and
        // y 18..19 are shaded.
        const bool shade = x >= right - 2 || y >= 18;
        if (image == 3)
            return shade ? DarkRed : Red;
        return shade ? DarkGrey : Grey;
    }
    return Purple;
}

QPixmap PauseGlyph()
{
    return QPixmap(":/forms/pause_glyph.xpm");
}

// The button as the window has it: 37 x 37, the pause glyph in four images.
struct Fixture {
    QWidget Window;
    // Edit holds the focus at the start, so takesNoFocus can see whether a click moves it. Both
    // widgets are children of Window and are deleted with it.
    QLineEdit* Edit = new QLineEdit(&Window);
    TSpeedButton* Button = new TSpeedButton(&Window);

    Fixture()
    {
        Window.resize(200, 100);
        // 37 = 23 + 14, which leaves a 7-pixel margin on each side; Shown relies on that offset.
        Button->setGeometry(100, 5, 37, 37);
        Button->setGlyph(PauseGlyph());
        Button->setNumGlyphs(4);
        Window.show();
        Edit->setFocus();
    }
    // A pixel of the glyph image as it stands on the button (centred).
    QColor Shown(int x, int y) const { return Button->grab().toImage().pixelColor(7 + x, 7 + y); }
};

}  // namespace

class TSpeedButtonTest : public QObject {
    Q_OBJECT

private slots:
    void pictureIsFourPauseSigns();
    void clicksFlipDown();
    void pressReleasedOutsideChangesNothing();
    void takesNoFocus();
    void showsTheImageOfItsState();
    void purpleIsTransparent();
    void glyphCountIsOneToFour();
};

void TSpeedButtonTest::pictureIsFourPauseSigns()
{
    const QImage picture = PauseGlyph().toImage();
    // Four 23 x 23 images side by side make the strip 4 * 23 = 92 wide.
    QCOMPARE(picture.size(), QSize(92, 23));
    for (int image = 0; image < 4; ++image) {
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 23; ++x) {
                const QColor pixel = picture.pixelColor(image * 23 + x, y);
                if (pixel != PauseSign(image, x, y))
                    QFAIL(qPrintable(QString("image %1 at %2, %3: %4").arg(image).arg(x).arg(y).arg(pixel.name())));
            }
        }
    }
    // Row 22 lies below both bars, so the corner pixel must be the transparent purple.
    QCOMPARE(picture.pixelColor(0, 22), Purple);
}

void TSpeedButtonTest::clicksFlipDown()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    QCOMPARE(f.Button->Down(), false);
    QTest::mouseClick(f.Button, Qt::LeftButton);
    QCOMPARE(f.Button->Down(), true);
    QTest::mouseClick(f.Button, Qt::LeftButton);
    QCOMPARE(f.Button->Down(), false);
    // A click at (1, 1), next to the corner, still counts as inside and toggles the state.
    QTest::mouseClick(f.Button, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(f.Button->Down(), true);
}

void TSpeedButtonTest::pressReleasedOutsideChangesNothing()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    for (const bool down : {false, true}) {
        f.Button->setChecked(down);
        QTest::mousePress(f.Button, Qt::LeftButton);
        // (60, 60) lies outside the 37 x 37 button, so the release happens away from it.
        QTest::mouseMove(f.Button, QPoint(60, 60));
        QTest::mouseRelease(f.Button, Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(f.Button->Down(), down);
        // Down keeps the checked state, and the pressed look (isDown) must end in both passes.
        QVERIFY(!f.Button->isDown());
    }
}

void TSpeedButtonTest::takesNoFocus()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    QVERIFY(f.Edit->hasFocus());
    QTest::mouseClick(f.Button, Qt::LeftButton);
    QTest::keyClick(&f.Window, Qt::Key_Tab);
    QVERIFY(!f.Button->hasFocus());
    QCOMPARE(f.Button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(f.Button->Down(), true);
}

void TSpeedButtonTest::showsTheImageOfItsState()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    // Up: image 0, grey bars.
    QCOMPARE(f.Shown(4, 5), Grey);
    QCOMPARE(f.Shown(8, 5), DarkGrey);
    QCOMPARE(f.Shown(2, 2), Black);
    QCOMPARE(f.Shown(4, 8), Grey);
    // Held pressed while up: image 2, with its marks.
    QTest::mousePress(f.Button, Qt::LeftButton);
    // Pressed while up shows image 2, which has marks in rows 8 and 10.
    QCOMPARE(f.Shown(4, 8), Black);
    QCOMPARE(f.Shown(4, 10), Black);
    QCOMPARE(f.Shown(5, 5), Grey);
    QTest::mouseRelease(f.Button, Qt::LeftButton);
    // Down: image 3, red bars, also while pressed again.
    QCOMPARE(f.Shown(4, 5), Red);
    // (15, 19) is in the bottom shade rows of the second bar.
    QCOMPARE(f.Shown(15, 19), DarkRed);
    QCOMPARE(f.Shown(13, 20), Black);
    QTest::mousePress(f.Button, Qt::LeftButton);
    QCOMPARE(f.Shown(4, 5), Red);
    QTest::mouseRelease(f.Button, Qt::LeftButton);
    // The second release toggles it back up, to image 0.
    QCOMPARE(f.Shown(4, 5), Grey);
    // Disabled: image 1, one mark.
    f.Button->setEnabled(false);
    // Disabled while up shows image 1: a mark in row 8 but none in row 10.
    QCOMPARE(f.Shown(4, 8), Black);
    QCOMPARE(f.Shown(4, 10), Grey);
}

void TSpeedButtonTest::purpleIsTransparent()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Window));
    // bare has no glyph, so its pixels are the plain face that the glyph's purple must let
    // through.
    TSpeedButton bare(&f.Window);
    bare.setGeometry(140, 5, 37, 37);
    bare.show();
    for (const bool down : {false, true}) {
        f.Button->setChecked(down);
        bare.setChecked(down);
        const QImage withGlyph = f.Button->grab().toImage();
        const QImage without = bare.grab().toImage();
        // PauseSign gives Purple for every one of these points: corners, the gap at column 11 and
        // column 1 left of the first bar.
        for (const QPoint p : {QPoint(0, 0), QPoint(11, 11), QPoint(22, 22), QPoint(0, 22), QPoint(1, 10)}) {
            QCOMPARE(withGlyph.pixelColor(p + QPoint(7, 7)), without.pixelColor(p + QPoint(7, 7)));
            QVERIFY(withGlyph.pixelColor(p + QPoint(7, 7)) != Purple);
        }
    }
}

void TSpeedButtonTest::glyphCountIsOneToFour()
{
    TSpeedButton button;
    QCOMPARE(button.NumGlyphs(), 1);
    button.setGlyph(PauseGlyph());
    QCOMPARE(button.Glyph().size(), QSize(92, 23));
    // 0 is raised to 1 and 7 is cut to 4.
    button.setNumGlyphs(0);
    QCOMPARE(button.NumGlyphs(), 1);
    button.setNumGlyphs(7);
    QCOMPARE(button.NumGlyphs(), 4);
    // With one image, every state shows it: here the whole strip.
    button.setNumGlyphs(1);
    button.resize(button.sizeHint());
    button.setChecked(true);
    // The size hint is the glyph plus 7 on each side: 92 + 14 by 23 + 14.
    QCOMPARE(button.sizeHint(), QSize(92 + 14, 23 + 14));
    // Pixel (4, 5) of the strip is the grey face of image 0, shown even while checked because one
    // image serves every state.
    QCOMPARE(button.grab().toImage().pixelColor(7 + 4, 7 + 5), Grey);
}

QTEST_MAIN(TSpeedButtonTest)
#include "TSpeedButtonTest.moc"
