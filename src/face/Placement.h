// Placement: where the program's windows go and how large the device window may be. Points and
// sizes are screen pixels; a zoom is a whole multiple of the device's own size.
#pragma once

namespace quillfin::face {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Placement {
    // The zooms offered, the one definition of the range.
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 4;
    static int clampZoom(int zoom) { return zoom < kMinZoom ? kMinZoom : zoom > kMaxZoom ? kMaxZoom : zoom; }

    // The dialogs' client areas at zoom 1, in every frontend.
    static constexpr Size kSplashClient{269, 293};
    static constexpr Size kAboutClient{275, 224};

    // Where a window of `window` size sits in the middle of an area of `area` size (relative
    // to the area's corner): half the spare room on each axis, rounded down, and never left of
    // or above the corner when the window is the larger one.
    static Point centredOrigin(Size area, Size window);

    // The about window first shows at the screen's corner, and afterwards wherever it was left.
    class AboutPlace {
    public:
        // Where to show it now; left: where it was when last hidden (ignored the first time).
        Point showAt(Point left)
        {
            const Point at = shown_ ? left : Point{0, 0};
            shown_ = true;
            return at;
        }
        bool shownBefore() const { return shown_; }

    private:
        bool shown_ = false;
    };
};

}  // namespace quillfin::face
