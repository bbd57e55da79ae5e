/*
 * Packs generated pictures into sheet files for the web page and describes the device's elements
 * as JSON. write() splits the catalogue's names by whether white is see-through and hands each
 * list to writeSheet(), which looks the pictures up, has layOut() place them, copies their pixels
 * and joins index and PNG into one file. save() puts both the sheets and the catalogue on disk.
 * The first failure ends the run with its reason in error, and files written before it stay.
 */
#include "PageSheets.h"

#include "face/Looks.h"
#include "lcd/Catalogue.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace quillfin::assetgen {

namespace {

QString nameOf(const lcd::ElementInfo& e)
{
    return QString::fromLatin1(e.name.data(), qsizetype(e.name.size()));
}

QString kindName(lcd::Kind kind)
{
    switch (kind) {
    case lcd::Kind::Face: return QStringLiteral("Face");
    case lcd::Kind::Button: return QStringLiteral("Button");
    case lcd::Kind::HintArea: return QStringLiteral("HintArea");
    case lcd::Kind::Segment: return QStringLiteral("Segment");
    case lcd::Kind::DigitPlace: return QStringLiteral("DigitPlace");
    case lcd::Kind::Glyph: return QStringLiteral("Glyph");
    case lcd::Kind::Overlay: return QStringLiteral("Overlay");
    }
    // No default case above, so a compiler can warn when a new kind has no name here. A value
    // outside the cases gives a null string.
    return {};
}

// One picture of a sheet. writeSheet() fills name and picture, and layOut() sets at, the picture's
// top left corner in the sheet.
struct Place {
    QString name;
    QImage picture;
    QPoint at;
};

// Rows, tallest first, as wide as the widest picture, a pixel of white between pictures: the
// page cuts the full-colour pictures out by their rectangles, so nothing may touch them.
QSize layOut(std::vector<Place>& places)
{
    int width = 0;
    for (const Place& p : places)
        width = std::max(width, p.picture.width());
    // Pointers are sorted, not the places, so the caller's order survives for the index while at
    // is filled in through them.
    std::vector<Place*> order;
    for (Place& p : places)
        order.push_back(&p);
    // Equal sizes keep their given order, so the same pictures land in the same places on each
    // run.
    std::stable_sort(order.begin(), order.end(), [](const Place* a, const Place* b) {
        if (a->picture.height() != b->picture.height())
            return a->picture.height() > b->picture.height();
        return a->picture.width() > b->picture.width();
    });
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (Place* p : order) {
        // x already counts the white pixel after the previous picture, but none is needed at the
        // right edge. Pictures of 10x5, 4x5, 5x2 and 3x2 give a width of 10: the first fills row
        // 0, the next two share row 6 at x 0 and 5 (5 + 5 is not above 10), the last goes to row
        // 12, and the sheet is 10x14.
        if (x > 0 && x + p->picture.width() > width) {
            y += rowHeight + 1;
            x = 0;
            rowHeight = 0;
        }
        p->at = {x, y};
        x += p->picture.width() + 1;
        rowHeight = std::max(rowHeight, p->picture.height());
    }
    return {width, y + rowHeight};
}

bool save(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed or short
    // write leaves an earlier file of that name as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = path + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace

QByteArray PageSheets::catalogueJson()
{
    QJsonArray list;
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        // Elements without a picture are listed too. QJsonObject sorts its keys, so the text does
        // not follow the order used here.
        list.append(QJsonObject{
            {QStringLiteral("name"), nameOf(e)},
            {QStringLiteral("kind"), kindName(e.kind)},
            {QStringLiteral("rect"), QJsonObject{{QStringLiteral("left"), e.rect.left},
                                                 {QStringLiteral("top"), e.rect.top},
                                                 {QStringLiteral("width"), e.rect.width},
                                                 {QStringLiteral("height"), e.rect.height}}},
            {QStringLiteral("hasPicture"), face::hasPicture(e.kind)},
            {QStringLiteral("seeThrough"), face::whiteIsSeeThrough(e.kind)},
        });
    }
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

bool PageSheets::write(const QString& dir, int maxZoom, QString* error) const
{
    // mkpath makes missing parents and accepts an existing folder, so dir itself is there for
    // catalogue.json as well.
    if (!QDir().mkpath(dir + "/pictures")) {
        *error = dir + "/pictures: cannot create";
        return false;
    }
    QStringList seeThrough;
    QStringList everyZoom;
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        if (!face::hasPicture(e.kind))
            continue;
        (face::whiteIsSeeThrough(e.kind) ? seeThrough : everyZoom) << nameOf(e);
    }
    if (!writeSheet(dir + "/pictures/sheet.bin", seeThrough, error))
        return false;
    for (int zoom = 1; zoom <= maxZoom; ++zoom) {
        QStringList names;
        for (const QString& name : everyZoom)
            names << (zoom == 1 ? name : name + QStringLiteral("@%1x").arg(zoom));
        if (!writeSheet(dir + QStringLiteral("/pictures/sheet@%1x.bin").arg(zoom), names, error))
            return false;
    }
    return save(dir + "/catalogue.json", catalogueJson(), error);
}

bool PageSheets::writeSheet(const QString& path, const QStringList& names, QString* error) const
{
    std::vector<Place> places;
    for (const QString& name : names) {
        const auto it = pictures_.constFind(name);
        if (it == pictures_.constEnd()) {
            *error = path + ": no picture " + name;
            return false;
        }
        // One format of four bytes a pixel for every picture, which the row copy and the alpha
        // test below both count on.
        places.push_back({name, it->convertToFormat(QImage::Format_ARGB32), {}});
    }
    const QSize size = layOut(places);
    QImage sheet(size, QImage::Format_ARGB32);
    // Opaque white, so gaps and unused row ends do not affect the test for opacity.
    sheet.fill(0xffffffffu);
    // Copied, not painted: every pixel, its alpha included, exactly as drawn.
    for (const Place& p : places) {
        for (int y = 0; y < p.picture.height(); ++y) {
            std::memcpy(sheet.scanLine(p.at.y() + y) + p.at.x() * 4, p.picture.constScanLine(y),
                        std::size_t(p.picture.width()) * 4);
        }
    }
    QJsonArray index;
    for (const Place& p : places) {
        index.append(QJsonObject{{QStringLiteral("name"), p.name},
                                 {QStringLiteral("left"), p.at.x()},
                                 {QStringLiteral("top"), p.at.y()},
                                 {QStringLiteral("width"), p.picture.width()},
                                 {QStringLiteral("height"), p.picture.height()}});
    }
    const QByteArray json = QJsonDocument(index).toJson(QJsonDocument::Compact);

    // The browser decodes the sheets, not the program: every row filter libpng offers and its
    // strongest compression make them the smallest, unlike the program's own pictures
    // (PngWriter), which are written to read quickly. Opaque, they carry no alpha channel.
    QByteArray png;
    QBuffer buffer(&png);
    bool opaque = true;
    // Stops at the first row with a pixel whose alpha is below 255; one such pixel keeps the alpha
    // channel for the whole sheet.
    for (int y = 0; y < sheet.height() && opaque; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
        opaque = std::all_of(line, line + sheet.width(), [](QRgb p) { return qAlpha(p) == 255; });
    }
    if (!buffer.open(QIODevice::WriteOnly)
        || !(opaque ? sheet.convertToFormat(QImage::Format_RGB32) : sheet).save(&buffer, "PNG", 0)) {
        *error = path + ": the picture cannot be written";
        return false;
    }
    QByteArray bytes("QFPK");
    const auto length = quint32(json.size());
    // Lowest byte first: an index of 300 bytes (0x12c) is written as 2c 01 00 00. The PNG then
    // starts at byte 308, after the mark, the length and the index, and runs to the end of the
    // file.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((length >> shift) & 0xff));
    bytes.append(json);
    bytes.append(png);
    return save(path, bytes, error);
}

}  // namespace quillfin::assetgen
