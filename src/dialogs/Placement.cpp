#include "dialogs/Placement.h"

#include <algorithm>

namespace quillfin::dialogs {

QPoint centredOrigin(QSize screen, QSize window)
{
    return {std::max(0, (screen.width() - window.width()) / 2), std::max(0, (screen.height() - window.height()) / 2)};
}

}  // namespace quillfin::dialogs
