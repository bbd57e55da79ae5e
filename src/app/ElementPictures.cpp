#include "app/ElementPictures.h"

namespace quillfin::app {

using lcd::Kind;

namespace {

bool hasPicture(Kind kind)
{
    // The alarm area and the overlay only take the mouse; the digit places borrow a glyph.
    return kind == Kind::Face || kind == Kind::Button || kind == Kind::Segment || kind == Kind::Glyph;
}

bool isTwoColour(Kind kind) { return kind == Kind::Segment || kind == Kind::Glyph; }

}  // namespace

QImage ElementPictures::whiteToTransparent(const QImage& source)
{
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] & 0x00ffffffu) == 0x00ffffffu ? 0u : (line[x] | 0xff000000u);
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ElementPictures::load(const QString& prefix)
{
    missing_.clear();
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        QImage& slot = images_[static_cast<std::size_t>(lcd::index(e.id))];
        slot = QImage();
        if (!hasPicture(e.kind))
            continue;
        const QString name = QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size()));
        QImage source(prefix + name + QStringLiteral(".png"));
        if (source.isNull()) {
            missing_ << name;
            continue;
        }
        source.setDevicePixelRatio(1.0);
        slot = isTwoColour(e.kind) ? whiteToTransparent(source) : source.convertToFormat(QImage::Format_RGB32);
    }
}

}  // namespace quillfin::app
