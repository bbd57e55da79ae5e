// ScalingEnvironment: the process-wide environment through which a desktop scales Qt programs,
// set aside so the device is drawn in screen pixels, and given back for the programs we start.
#pragma once

namespace quillfin::app {

struct ScalingEnvironment {
    // Positions and sizes are screen pixels: call before the QApplication is made, so that no
    // display scaling stretches the 611 x 319 face, whatever scaling the desktop asks of Qt
    // programs through the environment.
    static void usePhysicalPixels();
    // The user's settings back, for the programs we start (a browser for a link, say): call
    // once the QApplication exists.
    static void restore();
};

}  // namespace quillfin::app
