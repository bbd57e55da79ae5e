/*
 * The constructor reduces the picture to a sparse grid of colour samples, and find slides that
 * grid over the screenshot, row by row from the top left, until nearly all samples agree.
 */
#include "PictureFinder.h"

#include <stdexcept>

namespace quillfin::e2e {

namespace {

// Every sample must match but this many, for a pointer drawn over the window.
constexpr int kMissesAllowed = 4;

}  // namespace

PictureFinder::PictureFinder(const QImage& picture, const QList<QRect>& steady) : size_(picture.size())
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // A coarse grid over the steady area; the first samples are the ones tried at every place.
    for (const QRect& area : steady) {
        const QRect r = area.intersected(rgb.rect());
        // A width of 100 gives step 11 and columns 5, 16 and so on to 93; below 18 the step is 1.
        const int stepX = std::max(1, r.width() / 9);
        const int stepY = std::max(1, r.height() / 9);
        for (int y = r.top() + stepY / 2; y <= r.bottom(); y += stepY)
            for (int x = r.left() + stepX / 2; x <= r.right(); x += stepX)
                samples_.append({QPoint(x, y), rgb.pixel(x, y) & 0xffffffu});
    }
    // With the minimum of 8 samples and 4 misses allowed, half must still match.
    if (samples_.size() < 2 * kMissesAllowed)
        throw std::invalid_argument("too little steady picture to find it by");
}

std::optional<QPoint> PictureFinder::find(const QImage& screenshot) const
{
    const QImage shot =
        screenshot.format() == QImage::Format_RGB32 ? screenshot : screenshot.convertToFormat(QImage::Format_RGB32);
    // Negative when the screenshot is narrower than the picture: the loop then never runs and the
    // result is nullopt.
    const int lastX = shot.width() - size_.width();
    const int lastY = shot.height() - size_.height();
    auto pixel = [&](int x, int y) { return reinterpret_cast<const QRgb*>(shot.constScanLine(y))[x] & 0xffffffu; };
    for (int top = 0; top <= lastY; ++top) {
        for (int left = 0; left <= lastX; ++left) {
            int misses = 0;
            for (const Sample& s : samples_) {
                // Only a mismatch raises the count, and the fifth abandons this place.
                if (pixel(left + s.at.x(), top + s.at.y()) != s.colour && ++misses > kMissesAllowed)
                    break;
            }
            if (misses <= kMissesAllowed)
                return QPoint(left, top);
        }
    }
    return std::nullopt;
}

}  // namespace quillfin::e2e
