// toQRect: an element's rectangle as a QRect (window pixels from the top left).
#pragma once

#include "lcd/Catalogue.h"

#include <QRect>

namespace quillfin::app {

// An element's rectangle in Qt's terms; both count window pixels from the top left.
inline QRect toQRect(const lcd::Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

}  // namespace quillfin::app
