// Startup: the program's start-up, from before the QApplication to the splash on the screen,
// for main() and the start-up benchmark.
#pragma once

#include "dialogs/AboutForm.h"
#include "dialogs/SplashForm.h"

#include <QRect>

#include <functional>
#include <optional>

namespace quillfin::policy {
class Settings;
}

namespace quillfin::app {

class DeviceWindow;

// The program's start-up as main() runs it and the start-up benchmark measures it: the
// application's set-up, then the about window and the splash wired to a made device window.
class Startup {
public:
    // Before the QApplication is made; starts reading the font configuration meanwhile. False,
    // with the reason on standard error, when there is no display to open a window on.
    static bool prepare();
    // Right after the QApplication is made: names, font stand-ins, the font configuration read.
    static void setUpApplication();

    // form1 is made first (its creation opens the store and the sounds) and waits off the
    // screen; then the about window (hidden; its contents made once the splash's first frame
    // is out) and the splash, shown at once, centred, whose menu form1 borrows. PLAY brings
    // form1 to the middle of the screen. form1 is not shown.
    explicit Startup(DeviceWindow& form1);

    // The zoom the windows start at: the one asked for on the command line (which is remembered
    // as asked) or else the remembered one, lowered where needed to the largest at which the
    // device window and the splash, PLAY included, fit the screen's available area. A lowered
    // zoom is not remembered: a larger screen next time gets the choice back.
    static int chooseZoom(std::optional<int> requested, policy::Settings& settings, const QRect& area);

    dialogs::SplashForm& splash() { return splashForm_; }
    dialogs::AboutForm& about() { return aboutForm_; }
    // The splash and the about window follow the device window's zoom.
    void setZoom(int zoom);
    // Work that need not hold back the splash's first frame, run once that frame is out, after
    // the start-up's own: the about window's contents and the icons (every size of them, which
    // X wants decoded at once).
    void afterFirstFrame(std::function<void()> task) { afterFirstFrame_ = std::move(task); }

private:
    dialogs::AboutForm aboutForm_;
    dialogs::SplashForm splashForm_;
    std::function<void()> afterFirstFrame_;
};

}  // namespace quillfin::app
