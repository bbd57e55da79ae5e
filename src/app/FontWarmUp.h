// FontWarmUp: reads the font configuration on a thread of its own during start-up.
#pragma once

namespace quillfin::app {

// Reads the system's font configuration on a thread of its own while the main thread loads
// libraries and connects to the window system. That reading (dozens of XML files on a
// typical desktop) is the largest single part of showing the first line of text, and Qt
// would otherwise do it on the main thread just before the splash could be drawn.
// Where Qt finds its fonts some other way, both calls do nothing.
class FontWarmUp {
public:
    // Once, before the QApplication is made.
    static void start();
    // Before the first text is measured or drawn: waits for the reading to end, if it has not.
    static void finish();
};

}  // namespace quillfin::app
