// PadInput: game pads (XInput, or a fake in tests) fed to the shared controller rule. Each poll
// reads every pad's d-pad and left stick and hands on the rule's presses and releases of left
// and right, for where the keyboard is now. GUI thread only.
#pragma once

#include "game/Host.h"
#include "policy/PadRule.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quillfin::win {

// Only the d-pad and the left stick count here, as the arrow keys; the other buttons are not
// this program's. Where they go, with what threshold and hysteresis, is the rule's.
class PadInput {
public:
    static constexpr int kPads = 4;

    // One pad's reading in XInput's terms.
    struct Reading {
        std::uint16_t buttons = 0;  // XINPUT_GAMEPAD_DPAD_LEFT 0x0004, _RIGHT 0x0008
        std::int16_t thumbLX = 0;
    };
    // The reading of pad 0..kPads-1, or nothing when it is not connected.
    using Source = std::function<std::optional<Reading>(int pad)>;
    using KeyHandler = std::function<void(game::Key key, bool pressed)>;

    PadInput(Source source, KeyHandler onKey);
    // The system's XInput, when the system has it (nothing is connected otherwise).
    static Source xinput();

    // Reads every pad and carries out what changed for the place (the device only when it has
    // the keyboard; nothing while the splash hides it). True when a pad is there.
    bool poll(policy::PadRule::Place place);

private:
    Source source_;
    KeyHandler onKey_;
    policy::PadRule rule_;
};

}  // namespace quillfin::win
