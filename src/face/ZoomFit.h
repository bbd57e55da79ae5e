// ZoomFit: which whole zooms of the program's windows fit a screen's available area, and where
// a window goes when its size changes so that it stays on that area. Pixels of the screen.
#pragma once

#include "face/Placement.h"

#include <initializer_list>

namespace quillfin::face {

class ZoomFit {
public:
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect&) const = default;
    };
    // A window's size at zoom 1, and what it adds at every zoom (a title bar, say).
    struct Window {
        Size atZoom1;
        Size fixed;
    };

    // The largest offered zoom at which every window fits area; the smallest when none does,
    // since a window smaller than the device cannot be had.
    static int largestFitting(Size area, std::initializer_list<Window> windows);

    // Where a window that was at before goes at the new size: its centre kept, then moved in
    // so that it lies on area wherever it can (its top-left corner when it is larger).
    static Rect keepCentreOn(Rect before, Size size, Rect area);
};

}  // namespace quillfin::face
