// PadRule: what a game controller does, the same in every frontend: which of its directions and
// buttons count, the stick's thresholds and hysteresis, and where it may act. The frontend feeds
// each controller's raw state (axis in -32768..32767, buttons held) and carries out the presses
// and releases that come back. Called on the thread of the input.
#pragma once

#include <array>
#include <map>
#include <vector>

namespace quillfin::policy {

// The d-pad or the left stick, left and right, are the arrow keys; X is TIME, Y is ACL (held as
// long as the button is), A is PLAY and Start is the menu. In the menu, left and right move, A
// chooses and Start closes it.
//
// A controller acts on the device only where the player sees it: never while the splash hides
// the device (a push there would start a game off the screen), and only while the device
// window has the keyboard (a press meant for another window stays there). A press that could
// not act is not kept for later, and a release goes only where its press went.
class PadRule {
public:
    // The stick counts as pushed beyond half its travel, and as back below a quarter: a stick
    // resting near the threshold does not chatter.
    static constexpr int kStickPressed = 16384;
    static constexpr int kStickReleased = 8192;

    struct PadState {
        int stickX = 0;  // the left stick's x axis, -32768 (left) to 32767 (right)
        bool dpadLeft = false;
        bool dpadRight = false;
        bool x = false;
        bool y = false;
        bool a = false;
        bool start = false;
    };

    enum class Action { Left, Right, Time, Acl, Play, Menu };
    static constexpr int kActionCount = 6;

    // Where the controller's presses go now.
    enum class Place {
        Nowhere,  // another window has the keyboard (the about window, another program)
        Splash,   // the splash is up: only A, as PLAY
        Device,   // the device window has the keyboard
        Menu,     // the pop-up menu is open
    };

    struct Edge {
        Action action;
        bool pressed;
        Place place;  // where it goes: the press's place, for a release too
        bool operator==(const Edge&) const = default;
    };

    // A controller's state now (id: the frontend's own for it); one that was not there is added.
    void setPad(int id, const PadState& state);
    // Pulled out: what it held is let go at the next edges().
    void removePad(int id);
    // Whatever changed since the last call, releases first, for the place given.
    std::vector<Edge> edges(Place place);

    // Whether an action acts in a place at all.
    static bool acts(Action action, Place place);

private:
    struct Pad {
        PadState state;
        bool stickLeft = false;
        bool stickRight = false;
    };
    std::array<bool, kActionCount> held() const;

    std::map<int, Pad> pads_;
    std::array<bool, kActionCount> wasHeld_{};
    // Where each delivered press went, until its release: none for a press that went nowhere.
    std::array<Place, kActionCount> pressedIn_{};
};

}  // namespace quillfin::policy
