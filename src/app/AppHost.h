// AppHost: the program's game::Host on the GUI thread: sound through SdlAudio, best scores
// in the per-user store, error boxes and beeps through Qt. Sound positions in ms.
#pragma once

#include "face/StoreHost.h"
#ifdef _WIN32
#include "store/RegistryStore.h"
#else
#include "store/IniFileStore.h"
#endif
#include "policy/SoundSwitch.h"
#include "services/SdlAudio.h"

#include <QElapsedTimer>

#include <QTimer>

#include <array>
#include <functional>
#include <string>

namespace quillfin::app {

// The program's host: the platform services the device asks for, on the GUI thread. Sound
// goes to SDL's audio device, best scores to the per-user store, dialogs through Qt.
class AppHost final : public face::StoreHost, public policy::SoundSwitch::Output {
public:
    AppHost();

    SoundOpen openSound(game::Sound sound, const std::string& path) override;
    void playSound(game::Sound sound, long long fromMs) override;
    void stopSound(game::Sound sound) override;

    void beep() override;
    // Shown instead of the bell where the window system has none (Wayland). Only resetting the
    // best scores rings it.
    void setBellStandIn(std::function<void()> standIn) { bellStandIn_ = std::move(standIn); }
    void showErrorBox(const std::string& caption, const std::string& text) override;
    void requestQuit() override;

    // The start-up check (openSound) reads and checks the files' headers only; this loads the
    // sounds into the audio output, which brings in the sound library. Called once the first
    // window is on the screen, or by the first play if that comes sooner. False, with the
    // reason, when a sound cannot be loaded after all.
    bool startAudio(std::string* error = nullptr);
    // startAudio at the end of start-up: a sound that cannot be loaded ends the program with
    // the same error box, and the same status, as a sound file that fails the start-up check.
    void finishStartup();

    // Muted, no audio device is opened; the sound files are still loaded and checked.
    void setMuted(bool muted) override { audio_.setMuted(muted); }
    bool muted() const override { return audio_.muted(); }
    // Turns the sound on with the audio device opened at once; where no device opens, stays
    // muted and returns the reason (a sound device is not retried at every play).
    std::optional<std::string> unmute() override;
    // The volume step (policy::PlayControl's), for the mix.
    void setVolume(int volume);
    // A beep and a note that is not modal: the game goes on behind it.
    void tellSoundStaysOff(const std::string& note) override;

    // What the start-up's error box says when the sounds cannot be started: the sound folder's
    // fault, or where the audio device was the cause, that and the ways to play without sound.
    static std::string soundFailureText(bool noDevice);
    // The line for a sound device that cannot be opened, for the boxes that name it.
    static std::string noDeviceLine();
    // A short note to the user in a box of its own, not modal: the game goes on behind it.
    void showNotice(const std::string& caption, const std::string& text);

    // The sound output, for tests that check when its device is open and what it has played.
    const services::SdlAudio& audio() const { return audio_; }
    // At the program's end: closes the sound output, waiting for it SdlAudio::kExitWait at most.
    // False when a sound server holds it: this host must then not be destroyed.
    bool finishSound() { return audio_.finishWithin(services::SdlAudio::kExitWait); }
    store::HiScoreStore& store() override { return store_; }

    // How long the sound output stays open once the last sound has ended. An open device wakes
    // its thread for every block (nearly 200 times a second) even in silence, so it is closed
    // after a silence; but opening it again costs a sound server tens of ms before the first
    // block, by which a sound would come late to its picture, so it stays open through the
    // pauses of a running game (the fish sounds come a few seconds apart at most).
    static constexpr int kHoldMs = 3000;
    // How soon an output that was not yet quiet (its last blocks still on their way) is asked again.
    static constexpr int kIdleRetryMs = 50;
    // The program's exit status after a start that failed.
    static constexpr int kFailedStartStatus = 1;

private:
    // A sound that lasts remainingMs more has started: the output closes once it is over.
    void noteSound(long long remainingMs);
    void closeWhenSilent();

    services::SdlAudio audio_;
    std::function<void()> bellStandIn_;
#ifdef _WIN32
    store::RegistryStore store_{store::RegistryStore::currentUser()};
#else
    store::IniFileStore store_{store::IniFileStore::userFile()};
#endif
    std::array<std::string, services::SdlAudio::kChannelCount> soundPaths_;
    std::array<long long, services::SdlAudio::kChannelCount> soundLengthsMs_{};
    bool audioStarted_ = false;
    // The last start of the sounds failed at the audio device.
    bool noDevice_ = false;
    // When the last sound started is over, in ms on clock_; checked by a single shot.
    QTimer idleCheck_;
    QElapsedTimer clock_;
    long long silentAtMs_ = 0;
};

}  // namespace quillfin::app
