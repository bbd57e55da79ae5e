// PageSheets: the web page's pictures and its description of the device, written beside the
// pictures assetgen draws. Pixels throughout; one thread (the generator's).
//
// The page asks for a handful of files instead of one per picture and decodes one picture per
// file. A sheet is "QFPK", a little-endian uint32 length of a JSON index [{name, left, top,
// width, height}] in the catalogue's order, the index, then one PNG holding every picture at its
// place in the index, white between them:
//   pictures/sheet.bin       the see-through pictures (segments, digit glyphs), drawn at 1x only
//   pictures/sheet@<n>x.bin  the face and keys drawn at zoom n, 1 to the largest zoom
// catalogue.json describes every element (name, kind, rectangle, whether it has a picture and
// whether its white is see-through), so that the page's tools and tests read the catalogue from
// what the program itself compiled instead of from its header.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

namespace quillfin::assetgen {

class PageSheets {
public:
    // pictures: every picture assetgen drew, by the name it wrote it under ("<name>@<n>x" above 1x).
    explicit PageSheets(const QHash<QString, QImage>& pictures) : pictures_(pictures) {}

    // Writes the sheets and catalogue.json into dir; false with the reason in error.
    bool write(const QString& dir, int maxZoom, QString* error) const;

    // The catalogue as JSON text.
    static QByteArray catalogueJson();

private:
    bool writeSheet(const QString& path, const QStringList& names, QString* error) const;

    const QHash<QString, QImage>& pictures_;
};

}  // namespace quillfin::assetgen
