// quillfin-artpack IMAGES_DIR SOUND_DIR OUT_FILE
// Packs what the libretro core shows and plays into one file that the core carries inside
// itself (ArtPack reads it): the face and the pictured buttons at every zoom as runs of RGB
// pixels (the face's large flat areas make that a seventeenth of their raw size), the
// segments and digit glyphs at the device's size as one byte a pixel (1 ink, 0 see-through),
// and the three wave files as they are, so that the core's own sounds pass the same checks as
// replacements do. The core decodes no PNG: it stays free of any picture library.
//
// Layout, little-endian: "QFART1\0\0", u32 count, then per entry: u8 name length, the name,
// u8 kind (0 RGB runs: u8 n, r, g, b for n + 1 pixels of that colour, row after row; 1 mono,
// one byte a pixel; 2 file), u32 left, u32 top (where a picture of the device size
// lies on the face, for readers of the core's pictures), u32 width, u32 height, u32 byte
// count, the bytes.
#include "face/Placement.h"
#include "lcd/Catalogue.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace quillfin;

namespace {

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "quillfin-artpack: %s\n", qPrintable(message));
    std::exit(1);
}

void put32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

int count = 0;

void entry(QByteArray& out, const QString& name, int kind, QPoint at, int width, int height, const QByteArray& bytes)
{
    const QByteArray n = name.toLatin1();
    out.append(static_cast<char>(n.size()));
    out.append(n);
    out.append(static_cast<char>(kind));
    put32(out, static_cast<std::uint32_t>(at.x()));
    put32(out, static_cast<std::uint32_t>(at.y()));
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put32(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
    ++count;
}

QImage load(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        fail(path + ": cannot read the picture");
    return image;
}

void colour(QByteArray& out, const QString& dir, const QString& name, QPoint at)
{
    const QImage image = load(dir + "/" + name + ".png").convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    int run = 0;
    const unsigned char* colour = nullptr;
    auto flush = [&] {
        if (run == 0)
            return;
        bytes.append(static_cast<char>(run - 1));
        bytes.append(reinterpret_cast<const char*>(colour), 3);
        run = 0;
    };
    for (int y = 0; y < image.height(); ++y) {
        const unsigned char* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const unsigned char* px = row + 3 * x;
            if (run > 0 && (run == 256 || std::memcmp(px, colour, 3) != 0))
                flush();
            if (run == 0)
                colour = px;
            ++run;
        }
    }
    flush();
    entry(out, name, 0, at, image.width(), image.height(), bytes);
}

void mono(QByteArray& out, const QString& dir, const QString& name, const lcd::Rect& rect)
{
    const QImage image = load(dir + "/" + name + ".png").convertToFormat(QImage::Format_RGB32);
    if (image.width() != rect.width || image.height() != rect.height)
        fail(name + ": the picture is not the element's size");
    QByteArray bytes;
    bytes.reserve(image.width() * image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            bytes.append(qGray(image.pixel(x, y)) < 128 ? char(1) : char(0));
    }
    entry(out, name, 1, QPoint(rect.left, rect.top), image.width(), image.height(), bytes);
}

void file(QByteArray& out, const QString& dir, const QString& name)
{
    QFile f(dir + "/" + name);
    if (!f.open(QIODevice::ReadOnly))
        fail(f.fileName() + ": cannot read");
    entry(out, name, 2, QPoint(), 0, 0, f.readAll());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        fail("usage: quillfin-artpack IMAGES_DIR SOUND_DIR OUT_FILE");
    const QString images = QString::fromLocal8Bit(argv[1]);
    const QString sounds = QString::fromLocal8Bit(argv[2]);
    QByteArray body;
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        const QString name = QString::fromLatin1(e.name.data(), qsizetype(e.name.size()));
        if (e.kind == lcd::Kind::Face || e.kind == lcd::Kind::Button) {
            for (int zoom = 1; zoom <= face::Placement::kMaxZoom; ++zoom)
                colour(body, images, zoom == 1 ? name : name + QStringLiteral("@%1x").arg(zoom),
                       QPoint(e.rect.left, e.rect.top) * zoom);
        } else if (e.kind == lcd::Kind::Segment || e.kind == lcd::Kind::Glyph) {
            mono(body, images, name, e.rect);
        }
    }
    for (const char* name : {"START.WAV", "FISH.WAV", "GOT.WAV"})
        file(body, sounds, QString::fromLatin1(name));

    QByteArray out("QFART1\0\0", 8);
    put32(out, static_cast<std::uint32_t>(count));
    out.append(body);
    QFile target(QString::fromLocal8Bit(argv[3]));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(out) != out.size())
        fail(target.fileName() + ": cannot write");
    return 0;
}
