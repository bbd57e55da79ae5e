/*
 * Turns arrow keys and the ACL button into changes of the shared state. An arrow moves the
 * fisherman during a game and starts game A or B when none runs. ACL blanks the screen while held
 * and lights all of it on release, after which an arrow can start a game.
 */
#include "game/Modes.h"

#include "game/Device.h"

namespace quillfin::game {

using lcd::Element;

void Modes::FormKeyDown(Key key)
{
    if (key == Key::Left) {
        d_.lcd_.setLit(Element::Puls_Left, false);
        arrowDown(-1, 1);
    } else if (key == Key::Right) {
        d_.lcd_.setLit(Element::Puls_Right, false);
        arrowDown(+1, 2);
    }
}

void Modes::arrowDown(int step, int mode)
{
    GameState& s = d_.state_;
    const bool inBounds = step < 0 ? s.ManPos > 1 : s.ManPos < 3;
    // KeyLatch allows one move per press, so a held key that repeats does nothing more.
    // NascondiMan must come before ManPos changes, as it clears the current place.
    if ((s.Playing & s.CanMove) && !s.KeyLatch && inBounds) {
        s.KeyLatch = true;
        d_.start_.NascondiMan();
        s.ManPos += step;
        d_.start_.MostraMan();
    }
    // Independent of the move above: a key while no game runs starts one.
    if (!s.Playing) {
        // Without the latch, the arrow that starts a game would also move the man if still held
        // when CanMove is set.
        s.KeyLatch = true;
        s.Mode = mode;
        d_.start_.PreparaGioco();
    }
}

void Modes::FormKeyUp(Key key)
{
    d_.state_.KeyLatch = false;
    if (key == Key::Left)
        d_.lcd_.setLit(Element::Puls_Left, true);
    else if (key == Key::Right)
        d_.lcd_.setLit(Element::Puls_Right, true);
}

void Modes::Puls_ACLMouseDown(MouseButton button)
{
    if (button != MouseButton::Left)
        return;
    d_.lcd_.setLit(Element::Puls_ACL, false);
    d_.BloccaTimers();
    d_.BloccaMPlayers();
    d_.timers_.TimerClock.SetEnabled(false);
    d_.SvuotaSchermo();
    d_.state_.CanMove = false;
    // Keeps an arrow from starting a game while the button is down.
    d_.state_.Playing = true;
}

void Modes::Puls_ACLMouseUp(MouseButton button)
{
    if (button != MouseButton::Left)
        return;
    d_.lcd_.setLit(Element::Puls_ACL, true);
    d_.BloccaTimers();
    d_.BloccaMPlayers();
    d_.state_.Mode = 3;
    d_.RiempiSchermo();
    d_.state_.CanMove = false;
    d_.state_.Playing = false;
}

}  // namespace quillfin::game
