// SoundSwitch: sound off and on (--mute at start, Ctrl+M or the menu later) and what is
// remembered of it, the same in every frontend. Called on the thread of the input.
#pragma once

#include "policy/Settings.h"

#include <optional>
#include <string>

namespace quillfin::policy {

// Only what worked is remembered. Sound that was asked for but found no device stays off, says
// so, and leaves the stored choice as it was: storing "on" would make the next start try a
// device that is not there (and a start that needs sound ends when it cannot have it).
class SoundSwitch {
public:
    // The frontend's sound output as the switch drives it.
    class Output {
    public:
        virtual ~Output() = default;
        virtual bool muted() const = 0;
        virtual void setMuted(bool muted) = 0;
        // Sound on, with the device opened at once; on failure the output stays muted and the
        // reason comes back.
        virtual std::optional<std::string> unmute() = 0;
        // Tells the user, without stopping the game, that the sound stays off.
        virtual void tellSoundStaysOff(const std::string& note) = 0;
    };

    enum class Outcome { Muted, Unmuted, StaysOff };

    static constexpr const char* kStaysOffNote = "No sound device could be opened, so the sound stays off.";

    // Both outlive the switch.
    SoundSwitch(Output& output, Settings& settings) : output_(output), settings_(settings) {}

    // At start, before the sounds are opened: muted when asked for now (and remembered so) or
    // remembered from before. The error message when the store refuses the value.
    std::optional<std::string> startUp(bool muteAsked);
    // Ctrl+M. storeError, if given, receives why the choice could not be remembered.
    Outcome toggle(std::string* storeError = nullptr);

private:
    Output& output_;
    Settings& settings_;
};

}  // namespace quillfin::policy
