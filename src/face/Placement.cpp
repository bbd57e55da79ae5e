/*
 * Centres a window in an area, each axis on its own.
 */
#include "face/Placement.h"

#include <algorithm>

namespace quillfin::face {

Point Placement::centredOrigin(Size area, Size window)
{
    // Spare 531 gives 265; spare -100 gives -50, raised to 0.
    return {std::max(0, (area.width - window.width) / 2), std::max(0, (area.height - window.height) / 2)};
}

}  // namespace quillfin::face
