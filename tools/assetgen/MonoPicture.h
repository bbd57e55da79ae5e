// MonoPicture: the LCD's two-colour pictures made from renders (pixels of the window).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace quillfin::assetgen {

// The two-colour pictures of the LCD: index 0 black ink, index 1 white (see-through).
class MonoPicture {
public:
    // Crops `rect` out of a render on white and keeps as ink every pixel darker than mid-grey.
    static QImage threshold(const QImage& render, const QRect& rect);
    // Number of ink pixels of `render` outside `rect`: art drawn past its rectangle would be cut off.
    static int inkOutside(const QImage& render, const QRect& rect);
    static int inkCount(const QImage& mono);
    // Writes the PNG and reads it back, so a writer that loses the palette is caught here.
    static bool save(const QImage& mono, const QString& path, QString* error);
    static bool hasLcdPalette(const QImage& image);

private:
    static bool isInk(QRgb pixel);
};

}  // namespace quillfin::assetgen
