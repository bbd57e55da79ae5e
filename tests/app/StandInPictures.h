#pragma once

#include <QString>

namespace quillfin::app::testing {

// Writes a complete set of stand-in element pictures (<Name>.png) into folder: a colourful
// face with no pure black or white pixel, flat-coloured buttons, and two-colour pictures of
// diagonal stripes, so that lit pictures overlap with see-through gaps. The four letterings
// get the black bottom-left pixel of the real ones. Returns false when a file cannot be written.
bool writeStandInPictures(const QString& folder);

}  // namespace quillfin::app::testing
