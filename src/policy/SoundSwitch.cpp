/*
 * Keeps the sound output and the stored mute choice in step, at the start and at each toggle. The
 * output is switched first and the store written after it, so a toggle that fails has nothing to
 * undo.
 */
#include "policy/SoundSwitch.h"

namespace quillfin::policy {

std::optional<std::string> SoundSwitch::startUp(bool muteAsked)
{
    std::optional<std::string> error;
    if (muteAsked && !settings_.muted())
        error = settings_.setMuted(true);
    // Muted before the sounds open: they are checked, the audio device left closed.
    output_.setMuted(muteAsked || settings_.muted());
    return error;
}

SoundSwitch::Outcome SoundSwitch::toggle(std::string* storeError)
{
    Outcome outcome = Outcome::Muted;
    if (!output_.muted()) {
        output_.setMuted(true);
    } else if (output_.unmute()) {
        output_.tellSoundStaysOff(kStaysOffNote);
        return Outcome::StaysOff;
    } else {
        outcome = Outcome::Unmuted;
    }
    // A refused write does not change the outcome: the output has already switched.
    if (const auto error = settings_.setMuted(outcome == Outcome::Muted); error && storeError)
        *storeError = *error;
    return outcome;
}

}  // namespace quillfin::policy
