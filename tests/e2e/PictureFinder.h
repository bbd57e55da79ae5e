#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

namespace quillfin::e2e {

// Finds where a picture of ours stands on a screenshot, pixel for pixel: how the tests find
// the program's windows where the window system tells no client where the others are
// (Wayland). Only pixels inside the picture's steady area are compared, so that what changes
// on a window (the LCD, a pressed key) or a pointer drawn over it does not hide it.
class PictureFinder {
public:
    // steady: the part of the picture that the window always shows as it is, in the picture's
    // own coordinates.
    PictureFinder(const QImage& picture, const QList<QRect>& steady);

    // The screenshot position of the picture's top-left corner, when the picture is on it.
    std::optional<QPoint> find(const QImage& screenshot) const;

private:
    struct Sample {
        QPoint at;
        QRgb colour;
    };
    QList<Sample> samples_;
    QSize size_;
};

}  // namespace quillfin::e2e
