#include "dialogs/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace quillfin::dialogs {

namespace {

// The face named where it is installed, else its first installed stand-in, else the name as it
// is. Qt would end up with the same face for a name that is not installed, but only after
// asking fontconfig for every font that might stand in for it, once for each size and weight:
// a fifth of the splash's font work.
QString installedFamily(const QString& family)
{
    const QStringList installed = QFontDatabase::families();
    // Spelled as the font database spells it (the substitution table keeps its names in lower case).
    const auto find = [&installed](const QString& name) {
        const auto at = std::find_if(installed.begin(), installed.end(),
                                     [&name](const QString& i) { return i.compare(name, Qt::CaseInsensitive) == 0; });
        return at == installed.end() ? QString() : *at;
    };
    if (const QString named = find(family); !named.isEmpty())
        return named;
    for (const QString& standIn : QFont::substitutes(family)) {
        if (const QString named = find(standIn); !named.isEmpty())
            return named;
    }
    return family;
}

}  // namespace

void installFontSubstitutions()
{
    // Liberation Sans is drawn to Arial's widths; DejaVu Sans stands in wherever it is missing.
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
}

QFont pixelFont(const QString& family, int pixelHeight, bool bold, bool underline)
{
    QFont font(installedFamily(family));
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
