// PlayControl: pausing a game and the sound's volume, the same rule in every frontend. Volume
// in steps (0 silent to Settings::kMaxVolume full); called on the thread of the input.
#pragma once

#include "face/WakeUpDriver.h"
#include "game/Device.h"
#include "policy/Settings.h"

#include <functional>

namespace quillfin::policy {

// Only a game in progress (game A or B, the game-over blink included) pauses: the clock between
// games keeps the real time of day, so P there does nothing. Paused, device time stops (the
// wake-up driver holds the scheduler), the sounds that were playing stop and play on from the
// same place at the resume, and the device hears no input: nothing is missed or caught. A game
// pauses by itself when its window is minimized or its page hidden, and stays paused until the
// player resumes it (P, or the menu's item).
class PlayControl {
public:
    static constexpr int kMaxVolume = Settings::kMaxVolume;

    // All outlive the control. settings: where the volume is remembered, none to remember nothing.
    PlayControl(game::Device& device, game::Host& host, face::WakeUpDriver& wakeUp, Settings* settings = nullptr);

    // From now on the volume is the one remembered there, and each change is remembered.
    void rememberIn(Settings& settings);

    bool gameInProgress() const;
    bool paused() const { return wakeUp_.paused(); }
    // While true the frontend gives the device none of the player's input.
    bool deviceHeld() const { return paused(); }

    // P or the menu item: a game in progress pauses, a paused one resumes; otherwise nothing.
    // Returns whether anything changed.
    bool togglePause();
    bool pause();
    bool resume();
    // The window was minimized or the page hidden.
    void windowHidden();

    int volume() const { return volume_; }
    // One step up or down (Ctrl+Up, Ctrl+Down), as far as the ends; remembered. Returns whether
    // it changed.
    bool stepVolume(int delta);
    bool setVolume(int volume);
    // The mixer's gain for a step, out of 256: evenly from silent to full.
    static int gainOf(int volume);

    // Told after every change of the pause or the volume: the frontend shows it and sets its
    // mixer's gain.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void changed();

    game::Device& device_;
    game::Host& host_;
    face::WakeUpDriver& wakeUp_;
    Settings* settings_;
    int volume_;
    std::function<void()> listener_;
};

}  // namespace quillfin::policy
