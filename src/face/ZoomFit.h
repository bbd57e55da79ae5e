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
    // The largest zoom at which the device window fits area: where Ctrl+Plus stops.
    static int deviceLimit(Size area);
    // The zoom a start shows: the one wanted (asked for, or remembered), lowered to the largest
    // at which the device window and the splash (under a title bar that does not grow) fit
    // area, so that PLAY is on the screen. The lowered zoom is the screen's, not a choice to keep.
    static int atStart(int wanted, Size area);

    // Where a window that was at before goes at the new size: its centre kept, then moved in
    // so that it lies on area wherever it can (its top-left corner when it is larger).
    static Rect keepCentreOn(Rect before, Size size, Rect area);
};

}  // namespace quillfin::face
