/*
 * Draws a checkable button as a push-button bevel with one image cut from a horizontal strip.
 * Setting the glyph or the count cuts the strip again into Images, and paintEvent picks the image
 * for the state through ImageIndex.
 */
#include "TSpeedButton.h"

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

bool TSpeedButton::Down() const
{
    return isChecked();
}

QPixmap TSpeedButton::Glyph() const
{
    return Picture;
}

void TSpeedButton::setGlyph(const QPixmap& glyph)
{
    Picture = glyph;
    CutImages();
}

int TSpeedButton::NumGlyphs() const
{
    return Count;
}

void TSpeedButton::setNumGlyphs(int count)
{
    Count = std::clamp(count, 1, MaxGlyphs);
    CutImages();
}

void TSpeedButton::CutImages()
{
    Images.clear();
    if (Picture.isNull())
        return;
    QImage whole = Picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // Every pixel matching the bottom-left colour becomes fully transparent; the whole strip is
    // keyed at once, not each image on its own.
    const QRgb transparent = whole.pixel(0, whole.height() - 1);
    for (int y = 0; y < whole.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(whole.scanLine(y));
        for (int x = 0; x < whole.width(); ++x) {
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    // Integer division drops leftover columns: a 50-pixel strip with a count of 4 gives four
    // 12-pixel images and loses the last 2 columns.
    const int width = whole.width() / Count;
    for (int i = 0; i < Count; ++i)
        Images.push_back(QPixmap::fromImage(whole.copy(i * width, 0, width, whole.height())));
    updateGeometry();
    update();
}

int TSpeedButton::ImageIndex() const
{
    int index = 0;
    // Disabled takes precedence over checked, and checked over pressed; with two images, a checked
    // button falls back to image 0.
    if (!isEnabled())
        index = 1;
    else if (isChecked())
        index = 3;
    else if (isDown())
        index = 2;
    return index < static_cast<int>(Images.size()) ? index : 0;
}

QSize TSpeedButton::sizeHint() const
{
    const QSize image = Images.empty() ? QSize(16, 16) : Images.front().size();
    // Leaves 7 pixels of bevel on each side of the image, or of a 16x16 square when there is no
    // picture.
    return image + QSize(14, 14);
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= (isDown() || isChecked()) ? QStyle::State_Sunken : QStyle::State_Raised;
    if (isChecked())
        option.state |= QStyle::State_On;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    if (Images.empty())
        return;
    const QPixmap& image = Images[static_cast<std::size_t>(ImageIndex())];
    QRect place(QPoint(0, 0), image.size());
    place.moveCenter(rect().center());
    painter.drawPixmap(place.topLeft(), image);
}
