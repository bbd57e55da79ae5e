/*
 * Carries controller input to the menu, the splash or the device window. The gamepad is given
 * place() to ask for the target and carryOut() to deliver each edge. carryOut() goes by the place
 * stored in the edge, not by a fresh call to place(), so the popup and the splash are checked
 * again before use.
 */
#include "app/PadRouting.h"

#include "app/DeviceWindow.h"
#include "dialogs/SplashForm.h"

#include <QApplication>

namespace quillfin::app {

using Action = policy::PadRule::Action;
using Place = policy::PadRule::Place;

// place() calls deviceHasKeyboard_, so that member is declared, and thus built, before gamepad_,
// which holds the callback.
PadRouting::PadRouting(DeviceWindow& form1, dialogs::SplashForm& splash)
    : form1_(form1),
      splash_(splash),
      deviceHasKeyboard_([&form1] { return form1.isActiveWindow(); }),
      gamepad_([this] { return place(); }, [this](const policy::PadRule::Edge& e) { carryOut(e); })
{}

Place PadRouting::place() const
{
    // Asked first, so a menu opened while the splash is still up gets the press instead of PLAY.
    if (QApplication::activePopupWidget())
        return Place::Menu;
    if (!splash_.isRetired())
        return Place::Splash;
    return deviceHasKeyboard_() ? Place::Device : Place::Nowhere;
}

void PadRouting::toMenu(Qt::Key key)
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        // sendEvent() delivers before it returns, so the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(popup, &press);
    }
}

void PadRouting::carryOut(const policy::PadRule::Edge& e)
{
    switch (e.place) {
    case Place::Nowhere: break;
    case Place::Menu:
        // In the menu: left and right go up and down, A chooses, Start closes it.
        if (!e.pressed)
            break;
        // Time, Acl and Menu all end in Escape.
        toMenu(e.action == Action::Left    ? Qt::Key_Up
               : e.action == Action::Right ? Qt::Key_Down
               : e.action == Action::Play  ? Qt::Key_Return
                                           : Qt::Key_Escape);
        break;
    case Place::Splash:
        if (e.pressed && e.action == Action::Play && !splash_.isRetired())
            splash_.Puls_PlayClick();
        break;
    case Place::Device:
        // The first four actions pass releases on as well as presses; the menu opens on the press
        // alone.
        switch (e.action) {
        case Action::Left: form1_.controllerKey(game::Key::Left, e.pressed); break;
        case Action::Right: form1_.controllerKey(game::Key::Right, e.pressed); break;
        case Action::Time: form1_.controllerButton(face::FaceButton::Time, e.pressed); break;
        case Action::Acl: form1_.controllerButton(face::FaceButton::Acl, e.pressed); break;
        case Action::Menu:
            if (e.pressed)
                form1_.openMenu();
            break;
        case Action::Play: break;
        }
        break;
    }
}

}  // namespace quillfin::app
