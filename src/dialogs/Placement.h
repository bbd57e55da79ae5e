// Placement: where a window goes to sit in the middle of a screen (pixels): the shared centring
// rule (face::Placement) in Qt's points and sizes.
#pragma once

#include <QPoint>
#include <QSize>

namespace quillfin::dialogs {

// Where a window of `window` size goes to sit in the middle of a screen of `screen` size:
// half the spare room on each axis, rounded down, and never left of or above the screen's
// corner when the window is the larger one.
QPoint centredOrigin(QSize screen, QSize window);

}  // namespace quillfin::dialogs
