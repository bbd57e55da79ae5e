/*
 * Converts Qt sizes into the shared face types and the resulting point back, adding no arithmetic.
 */
#include "dialogs/Placement.h"

#include "face/Placement.h"

namespace quillfin::dialogs {

QPoint centredOrigin(QSize screen, QSize window)
{
    const face::Point at =
        face::Placement::centredOrigin({screen.width(), screen.height()}, {window.width(), window.height()});
    return {at.x, at.y};
}

}  // namespace quillfin::dialogs
