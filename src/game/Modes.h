// Modes: the device modes and the inputs that change them: arrow keys, the ACL button.
// Keys are the two arrows (any other key only matters by its release); mouse buttons as pressed.
#pragma once

#include "game/Host.h"

namespace quillfin::game {

class Device;

class Modes {
public:
    explicit Modes(Device& d) : d_(d) {}

    void FormKeyDown(Key key);
    void FormKeyUp(Key key);
    void Puls_ACLMouseDown(MouseButton button);
    void Puls_ACLMouseUp(MouseButton button);

private:
    // One arrow: press its key picture down, move one place, or start its game.
    void arrowDown(int step, int mode);

    Device& d_;
};

}  // namespace quillfin::game
