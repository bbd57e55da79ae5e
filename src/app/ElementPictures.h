// ElementPictures: the catalogue elements' pictures, read on first use and kept ready to
// draw, at the window's zoom. Sizes in window pixels.
#pragma once

#include "lcd/Catalogue.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace quillfin::app {

// The pictures of the catalogue elements, each loaded when it is first drawn and then kept
// ready to draw: the device window spends its start off the screen, so start-up reads none.
// Each picture is found at <prefix><ElementName>.png, so the program reads ":/assets/" and a
// test can hand in a folder of its own pictures. Full-colour pictures (face, buttons) are
// kept opaque; every two-colour picture is turned into black on see-through, because white
// is its see-through colour whatever its corner pixels say. Painting is then a plain blit.
// At a zoom above 1 every picture is zoom times the size: the full-colour ones are read as
// drawn at that size (<ElementName>@<zoom>x.png), the two-colour ones are blown up pixel by
// pixel, so that they stay pure black and see-through.
class ElementPictures {
public:
    ElementPictures() = default;
    explicit ElementPictures(const QString& prefix, int zoom = 1) { load(prefix, zoom); }

    // Forgets every picture read so far; the next ones come from prefix, at zoom.
    void load(const QString& prefix, int zoom = 1);
    int zoom() const { return zoom_; }

    // The drawable picture of an element; null when it has none or none was found.
    const QImage& picture(lcd::Element e) const;

    // Names of the elements that should have a picture but had none at the prefix (reads
    // every picture not read yet).
    QStringList missing() const;

    // White becomes fully see-through and every other pixel is kept opaque.
    static QImage whiteToTransparent(const QImage& source);

private:
    QString prefix_;
    int zoom_ = 1;
    mutable std::array<QImage, lcd::kElementCount> images_;
    mutable std::array<bool, lcd::kElementCount> read_{};
};

}  // namespace quillfin::app
