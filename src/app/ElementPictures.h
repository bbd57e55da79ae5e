#pragma once

#include "lcd/Catalogue.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace quillfin::app {

// The pictures of the catalogue elements, loaded once and kept ready to draw.
// Each picture is found at <prefix><ElementName>.png, so the program reads ":/assets/" and a
// test can hand in a folder of its own pictures. Full-colour pictures (face, buttons) are
// kept opaque; every two-colour picture is turned into black on see-through, because white
// is its see-through colour whatever its corner pixels say. Painting is then a plain blit.
class ElementPictures {
public:
    ElementPictures() = default;
    explicit ElementPictures(const QString& prefix) { load(prefix); }

    void load(const QString& prefix);

    // The drawable picture of an element; null when it has none or none was found.
    const QImage& picture(lcd::Element e) const { return images_[static_cast<std::size_t>(lcd::index(e))]; }

    // Names of the elements that should have a picture but had none at the prefix.
    const QStringList& missing() const { return missing_; }

    // White becomes fully see-through and every other pixel is kept opaque.
    static QImage whiteToTransparent(const QImage& source);

private:
    std::array<QImage, lcd::kElementCount> images_;
    QStringList missing_;
};

}  // namespace quillfin::app
