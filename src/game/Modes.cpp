#include "game/Modes.h"

#include "game/Device.h"

namespace quillfin::game {

using lcd::Element;

void Modes::FormKeyDown(int key)
{
    if (key == kVkLeft) {
        d_.lcd.setLit(Element::Puls_Left, false);
        arrowDown(-1, 1);
    } else if (key == kVkRight) {
        d_.lcd.setLit(Element::Puls_Right, false);
        arrowDown(+1, 2);
    }
}

void Modes::arrowDown(int step, int mode)
{
    GameState& s = d_.state;
    const bool inBounds = step < 0 ? s.ManPos > 1 : s.ManPos < 3;
    if ((s.Playing & s.CanMove) && !s.KeyLatch && inBounds) {
        s.KeyLatch = true;
        d_.start.NascondiMan();
        s.ManPos += step;
        d_.start.MostraMan();
    }
    // Independent of the move above: a key while no game runs starts one.
    if (!s.Playing) {
        s.KeyLatch = true;
        s.Mode = mode;
        d_.start.PreparaGioco();
    }
}

void Modes::FormKeyUp(int key)
{
    d_.state.KeyLatch = false;
    if (key == kVkLeft)
        d_.lcd.setLit(Element::Puls_Left, true);
    else if (key == kVkRight)
        d_.lcd.setLit(Element::Puls_Right, true);
}

void Modes::Puls_ACLMouseDown(MouseButton button)
{
    if (button != MouseButton::Left)
        return;
    d_.lcd.setLit(Element::Puls_ACL, false);
    BloccaTimers();
    d_.BloccaMPlayers();
    d_.TimerClock.SetEnabled(false);
    d_.screen.SvuotaSchermo();
    d_.state.CanMove = false;
    d_.state.Playing = true;
}

void Modes::Puls_ACLMouseUp(MouseButton button)
{
    if (button != MouseButton::Left)
        return;
    d_.lcd.setLit(Element::Puls_ACL, true);
    BloccaTimers();
    d_.BloccaMPlayers();
    d_.state.Mode = 3;
    d_.screen.RiempiSchermo();
    d_.state.CanMove = false;
    d_.state.Playing = false;
}

void Modes::BloccaTimers()
{
    d_.TimerStart.SetEnabled(false);
    d_.TimerGambe.SetEnabled(false);
    d_.TimerBlink.SetEnabled(false);
    d_.TimerGioco.SetEnabled(false);
    d_.TimerMiss.SetEnabled(false);
    d_.TimerMiss2.SetEnabled(false);
    d_.TimerGot.SetEnabled(false);
}

}  // namespace quillfin::game
