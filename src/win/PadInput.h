// PadInput: game pads as the arrow keys. Each poll reads every pad's d-pad and left stick
// from a source (XInput, or a fake in tests) and reports left/right presses and releases once.
#pragma once

#include "game/Host.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace quillfin::win {

class PadInput {
public:
    static constexpr int kPads = 4;
    // Where the left stick counts as pushed: a third of its way, clear of a worn stick's drift.
    static constexpr int kStickThreshold = 32767 / 3;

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

    // Reads every pad; a direction held on any pad is one held arrow. True when a pad is there.
    bool poll();

private:
    Source source_;
    KeyHandler onKey_;
    bool left_ = false;
    bool right_ = false;
};

}  // namespace quillfin::win
