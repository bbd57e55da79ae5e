/*
 * Turns a render into a one-bit picture, counts its ink, and saves it as a PNG that is checked by
 * reading it back. The two index constants tie the steps together: threshold writes them, inkCount
 * counts by them and hasLcdPalette checks the colours behind them.
 */
#include "MonoPicture.h"

namespace quillfin::assetgen {

namespace {
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr int kInkIndex = 0;
constexpr int kClearIndex = 1;
}  // namespace

bool MonoPicture::isInk(QRgb pixel)
{
    // qGray ignores alpha, so a transparent black pixel counts as ink; grey 127 is ink and 128 is
    // not.
    return qGray(pixel) < 128;
}

QImage MonoPicture::threshold(const QImage& render, const QRect& rect)
{
    QImage mono(rect.size(), QImage::Format_Mono);
    // The table's order must match kInkIndex and kClearIndex, since setPixel on a one-bit image
    // takes an index, not a colour.
    mono.setColorTable({kBlack, kWhite});
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x)
            mono.setPixel(x, y, isInk(render.pixel(rect.left() + x, rect.top() + y)) ? kInkIndex : kClearIndex);
    }
    return mono;
}

int MonoPicture::inkOutside(const QImage& render, const QRect& rect)
{
    int count = 0;
    for (int y = 0; y < render.height(); ++y) {
        for (int x = 0; x < render.width(); ++x) {
            if (!rect.contains(x, y) && isInk(render.pixel(x, y)))
                ++count;
        }
    }
    return count;
}

int MonoPicture::inkCount(const QImage& mono)
{
    int count = 0;
    for (int y = 0; y < mono.height(); ++y) {
        for (int x = 0; x < mono.width(); ++x)
            count += mono.pixelIndex(x, y) == kInkIndex ? 1 : 0;
    }
    return count;
}

bool MonoPicture::hasLcdPalette(const QImage& image)
{
    return image.format() == QImage::Format_Mono && image.colorCount() == 2 && image.color(kInkIndex) == kBlack
           && image.color(kClearIndex) == kWhite;
}

bool MonoPicture::save(const QImage& mono, const QString& path, QString* error)
{
    if (!mono.save(path, "PNG")) {
        *error = path + ": cannot write";
        return false;
    }
    const QImage back(path);
    // Checked before the pixels so that a lost palette gets its own message; an unreadable file
    // fails here too.
    if (!hasLcdPalette(back)) {
        *error = QStringLiteral("%1: reloads as format %2 with %3 colours, not the black/white palette")
                     .arg(path)
                     .arg(int(back.format()))
                     .arg(back.colorCount());
        return false;
    }
    if (back != mono) {
        *error = path + ": reloads with different pixels";
        return false;
    }
    return true;
}

}  // namespace quillfin::assetgen
