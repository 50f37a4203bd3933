#include "FormFonts.h"

#include <QFont>
#include <QWidget>

namespace {
constexpr int CharacterHeightPx = 11;
}

void InstallFontFallbacks()
{
    // Liberation Sans comes closest to Tahoma's widths at this size (captions
    // stay within a pixel or two of their designed widths); DejaVu Sans if
    // even that is missing.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial Narrow"),
                               {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans")});
}

void SizeFormFonts(QWidget& form, QWidget& log)
{
    QFont formFont = form.font();
    formFont.setPixelSize(CharacterHeightPx);
    form.setFont(formFont);

    QFont logFont = log.font();
    logFont.setPixelSize(CharacterHeightPx);
    log.setFont(logFont);
}
