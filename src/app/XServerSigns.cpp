/*
 * Judges a server by its extension, or failing that by its output names.
 */
#include "app/XServerSigns.h"

#include <algorithm>

namespace quillfin::app {

bool XServerSigns::isXWayland() const
{
    if (xwaylandExtension)
        return true;
    // all_of holds for an empty list, so that is ruled out first.
    return !outputNames.empty() && std::all_of(outputNames.begin(), outputNames.end(), [](const std::string& name) {
        return name.rfind("XWAYLAND", 0) == 0;
    });
}

}  // namespace quillfin::app
