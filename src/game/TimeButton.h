// TimeButton: the clock tick and the TIME key (alarm time while held, the clock after).
// The clock shows the local hour and minute as a 12-hour time with A.M./P.M.
#pragma once

#include "game/Host.h"

namespace quillfin::game {

class Device;

class TimeButton {
public:
    explicit TimeButton(Device& d) : d_(d) {}

    void TimerClockTimer();
    void Puls_TimeMouseDown(MouseButton button);
    void Puls_TimeMouseUp(MouseButton button);

private:
    Device& d_;
};

}  // namespace quillfin::game
