#include "face/ZoomFit.h"

#include "lcd/Catalogue.h"

#include <algorithm>

namespace quillfin::face {

int ZoomFit::largestFitting(Size area, std::initializer_list<Window> windows)
{
    for (int zoom = Placement::kMaxZoom; zoom > Placement::kMinZoom; --zoom) {
        const bool fits = std::all_of(windows.begin(), windows.end(), [&](const Window& w) {
            return w.atZoom1.width * zoom + w.fixed.width <= area.width
                   && w.atZoom1.height * zoom + w.fixed.height <= area.height;
        });
        if (fits)
            return zoom;
    }
    return Placement::kMinZoom;
}

int ZoomFit::deviceLimit(Size area)
{
    return largestFitting(area, {{{lcd::kWindowWidth, lcd::kWindowHeight}, {}}});
}

int ZoomFit::atStart(int wanted, Size area)
{
    // The splash's title bar, its own or a window system's, is not zoomed; this is room for
    // the tallest of them.
    constexpr int kTitleBarRoom = 40;
    const int fitting = largestFitting(
        area, {{{lcd::kWindowWidth, lcd::kWindowHeight}, {}}, {Placement::kSplashClient, {0, kTitleBarRoom}}});
    return std::min(Placement::clampZoom(wanted), fitting);
}

ZoomFit::Rect ZoomFit::keepCentreOn(Rect before, Size size, Rect area)
{
    // Centres are kept in doubled coordinates, so that odd sizes lose no half pixel each way.
    const int centreX2 = 2 * before.x + before.width;
    const int centreY2 = 2 * before.y + before.height;
    int x = (centreX2 - size.width) / 2;
    int y = (centreY2 - size.height) / 2;
    // Right and bottom edges first, then left and top: a window larger than the area keeps its
    // top-left corner, where its title or its face begins, on the area.
    x = std::max(std::min(x, area.x + area.width - size.width), area.x);
    y = std::max(std::min(y, area.y + area.height - size.height), area.y);
    return {x, y, size.width, size.height};
}

}  // namespace quillfin::face
