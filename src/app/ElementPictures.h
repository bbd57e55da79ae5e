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
class ElementPictures {
public:
    ElementPictures() = default;
    explicit ElementPictures(const QString& prefix) { load(prefix); }

    // Forgets every picture read so far; the next ones come from prefix.
    void load(const QString& prefix);

    // The drawable picture of an element; null when it has none or none was found.
    const QImage& picture(lcd::Element e) const;

    // Names of the elements that should have a picture but had none at the prefix (reads
    // every picture not read yet).
    QStringList missing() const;

    // White becomes fully see-through and every other pixel is kept opaque.
    static QImage whiteToTransparent(const QImage& source);

private:
    QString prefix_;
    mutable std::array<QImage, lcd::kElementCount> images_;
    mutable std::array<bool, lcd::kElementCount> read_{};
};

}  // namespace quillfin::app
