/*
 * Reads pictures lazily and caches them per element. load only records prefix and zoom and empties
 * the cache; picture fills a slot at first request, and missing goes through picture too. A null
 * image means no picture could be had.
 */
#include "app/ElementPictures.h"

#include "face/Looks.h"

namespace quillfin::app {

using face::hasPicture;

QImage ElementPictures::whiteToTransparent(const QImage& source)
{
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Only exact white clears: 0xffffffff becomes 0, while 0xfffefefe stays and is opaque.
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] & 0x00ffffffu) == 0x00ffffffu ? 0u : (line[x] | 0xff000000u);
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ElementPictures::load(const QString& prefix, int zoom)
{
    prefix_ = prefix;
    zoom_ = zoom;
    images_.fill(QImage());
    read_.fill(false);
}

const QImage& ElementPictures::picture(lcd::Element e) const
{
    const auto i = static_cast<std::size_t>(lcd::index(e));
    if (read_[i])
        return images_[i];
    // Marked before reading, so a failed read is not retried until the next load.
    read_[i] = true;
    const lcd::ElementInfo& info = lcd::kCatalogue[i];
    if (!hasPicture(info.kind))
        return images_[i];
    const QString name = QString::fromLatin1(info.name.data(), static_cast<qsizetype>(info.name.size()));
    const bool twoColour = face::whiteIsSeeThrough(info.kind);
    const QString size = twoColour || zoom_ == 1 ? QString() : QStringLiteral("@%1x").arg(zoom_);
    QImage source(prefix_ + name + size + QStringLiteral(".png"));
    if (source.isNull())
        return images_[i];
    // Qt takes a ratio from the @3x suffix; at 1, image pixels equal window pixels.
    source.setDevicePixelRatio(1.0);
    if (!twoColour) {
        images_[i] = source.convertToFormat(QImage::Format_RGB32);
        return images_[i];
    }
    images_[i] = whiteToTransparent(source);
    // Fast scaling repeats pixels, so no half-transparent edges appear.
    if (zoom_ != 1)
        images_[i] = images_[i].scaled(images_[i].size() * zoom_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return images_[i];
}

QStringList ElementPictures::missing() const
{
    QStringList names;
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        if (hasPicture(e.kind) && picture(e.id).isNull())
            names << QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size()));
    }
    return names;
}

}  // namespace quillfin::app
