#include "game/TimeButton.h"

#include "game/Device.h"

namespace quillfin::game {

using lcd::Element;

void TimeButton::TimerClockTimer()
{
    // Starters of this timer use 1 ms for a prompt first tick; each tick restores the one-second
    // pace.
    d_.timers_.TimerClock.SetInterval(1000);
    const timing::LocalTime now = d_.timeOfDay_.now();
    d_.digits_.ShowTime(now.hour, now.minute);
}

void TimeButton::Puls_TimeMouseDown(MouseButton button)
{
    if (button != MouseButton::Left)
        return;
    d_.lcd_.setLit(Element::Puls_Time, false);
    if (d_.state_.Playing)
        return;
    // A blink still running means the ended game is still on the screen, even when a TIME
    // release held over from that game has already set Mode 0: stopping the blink must clear
    // it, or the fisherman, GAME A and the miss marks would stay beside the clock.
    const bool blinking = d_.timers_.TimerBlink.Enabled();
    d_.timers_.TimerClock.SetEnabled(false);
    d_.timers_.TimerBlink.SetEnabled(false);
    if (d_.state_.Mode != 0 || blinking) {
        d_.PreparaSchermo();
        d_.lcd_.setLit(Element::Im_GameA, false);
        d_.lcd_.setLit(Element::Im_GameB, false);
    }
    d_.lcd_.setLit(Element::Im_TimePP, true);
    d_.lcd_.setLit(Element::Im_TimePM, true);
    d_.lcd_.setLit(Element::Im_TimeAM, false);
    // The alarm time, fixed at 12:00 P.M.
    d_.digits_.ShowDigit(1, 1);
    d_.digits_.ShowDigit(2, 2);
    d_.digits_.ShowDigit(3, 0);
    d_.digits_.ShowDigit(4, 0);
}

void TimeButton::Puls_TimeMouseUp(MouseButton button)
{
    if (button != MouseButton::Left)
        return;
    d_.lcd_.setLit(Element::Puls_Time, true);
    if (d_.state_.Playing)
        return;
    d_.state_.Mode = 0;
    // 1 ms first, so the current time replaces the alarm time at once.
    d_.timers_.TimerClock.SetInterval(1);
    d_.timers_.TimerClock.SetEnabled(true);
}

}  // namespace quillfin::game
