// A latching button with a picture and no caption: each click (press and
// release over the button) flips Down; a press released elsewhere changes
// nothing. It takes no keyboard focus.
//
// The picture, Glyph, holds NumGlyphs images of equal width side by side;
// image 0 is shown up, 1 disabled, 2 while pressed with the mouse and still
// up, 3 down. A state whose image is missing shows image 0. The colour of the
// picture's bottom-left pixel is transparent.
#pragma once

#include <vector>

#include <QAbstractButton>
#include <QPixmap>

#include "PollHost.h"

class TSpeedButton : public QAbstractButton, public ISpeedButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE setGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE setNumGlyphs)

public:
    static constexpr int MaxGlyphs = 4;

    explicit TSpeedButton(QWidget* parent = nullptr);

    bool Down() const override;

    QPixmap Glyph() const;
    void setGlyph(const QPixmap& glyph);
    int NumGlyphs() const;
    // 1 to 4; other counts are brought into that range.
    void setNumGlyphs(int count);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CutImages();
    int ImageIndex() const;

    QPixmap Picture;
    int Count = 1;
    std::vector<QPixmap> Images;
};
