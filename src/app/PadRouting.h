// PadRouting: the Qt program's game controllers: SDL's plumbing (services::Gamepad) read into
// the shared rule (policy::PadRule), and what the rule presses carried out on the device
// window, the splash's PLAY or the open menu. GUI thread.
#pragma once

#include "policy/PadRule.h"
#include "services/Gamepad.h"

#include <QKeyEvent>

#include <functional>

namespace quillfin::dialogs {
class SplashForm;
}

namespace quillfin::app {

class DeviceWindow;

class PadRouting {
public:
    using Place = policy::PadRule::Place;

    // Both outlive the routing.
    PadRouting(DeviceWindow& form1, dialogs::SplashForm& splash);

    services::Gamepad& gamepad() { return gamepad_; }

    // Where a press goes now: the menu while a pop-up is open; PLAY while the splash is up
    // (the device behind it hears nothing); the device while its window has the keyboard;
    // otherwise nowhere.
    policy::PadRule::Place place() const;
    // Whether the device window has the keyboard; the window system's answer unless set.
    void setDeviceHasKeyboard(std::function<bool()> ask) { deviceHasKeyboard_ = std::move(ask); }

private:
    void carryOut(const policy::PadRule::Edge& edge);
    static void toMenu(Qt::Key key);

    DeviceWindow& form1_;
    dialogs::SplashForm& splash_;
    std::function<bool()> deviceHasKeyboard_;
    services::Gamepad gamepad_;
};

}  // namespace quillfin::app
