// Modes: the device modes and the inputs that change them: arrow keys, the ACL button.
// Key codes are 16-bit virtual-key codes (37 left, 39 right); any modifiers are ignored.
#pragma once

#include "game/Host.h"

namespace quillfin::game {

class Device;

class Modes {
public:
    explicit Modes(Device& d) : d_(d) {}

    void FormKeyDown(int key);
    void FormKeyUp(int key);
    void Puls_ACLMouseDown(MouseButton button);
    void Puls_ACLMouseUp(MouseButton button);
    // Stops every game timer (not the clock, not the sounds).
    void BloccaTimers();

private:
    // One arrow: press its key picture down, move one place, or start its game.
    void arrowDown(int step, int mode);

    Device& d_;
};

}  // namespace quillfin::game
