#include "dialogs/Fonts.h"

#include <QStringList>

namespace quillfin::dialogs {

void installFontSubstitutions()
{
    // Liberation Sans is drawn to Arial's widths; DejaVu Sans stands in wherever it is missing.
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
}

QFont pixelFont(const QString& family, int pixelHeight, bool bold, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setStyleHint(QFont::SansSerif);
    // Every text of the dialogs is in the stand-in face itself, so no other font is set up to
    // lend it glyphs: that set-up was a tenth of the start-up's font work, and the dialogs
    // look the same to the pixel without it.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

}  // namespace quillfin::dialogs
