#include "game/TimeButton.h"

#include "game/Device.h"

namespace quillfin::game {

using lcd::Element;

void TimeButton::TimerClockTimer()
{
    d_.TimerClock.SetInterval(1000);
    const timing::LocalTime now = d_.timeOfDay.now();
    d_.digits.ShowTime(now.hour, now.minute);
}

void TimeButton::Puls_TimeMouseDown(MouseButton button)
{
    if (button != MouseButton::Left)
        return;
    d_.lcd.setLit(Element::Puls_Time, false);
    if (d_.state.Playing)
        return;
    d_.TimerClock.SetEnabled(false);
    d_.TimerBlink.SetEnabled(false);
    if (d_.state.Mode != 0) {
        d_.screen.PreparaSchermo();
        d_.lcd.setLit(Element::Im_GameA, false);
        d_.lcd.setLit(Element::Im_GameB, false);
    }
    d_.lcd.setLit(Element::Im_TimePP, true);
    d_.lcd.setLit(Element::Im_TimePM, true);
    d_.lcd.setLit(Element::Im_TimeAM, false);
    // The alarm time, fixed at 12:00 P.M.
    d_.digits.ShowDigit(1, 1);
    d_.digits.ShowDigit(2, 2);
    d_.digits.ShowDigit(3, 0);
    d_.digits.ShowDigit(4, 0);
}

void TimeButton::Puls_TimeMouseUp(MouseButton button)
{
    if (button != MouseButton::Left)
        return;
    d_.lcd.setLit(Element::Puls_Time, true);
    if (d_.state.Playing)
        return;
    d_.state.Mode = 0;
    // 1 ms first, so the current time replaces the alarm time at once.
    d_.TimerClock.SetInterval(1);
    d_.TimerClock.SetEnabled(true);
}

}  // namespace quillfin::game
