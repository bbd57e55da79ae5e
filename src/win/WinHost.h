// WinHost: the device's outside world on Windows: waveOut sound, the registry, the beep,
// MessageBoxW and the end of the message loop. Sound lengths in ms; all calls on the GUI thread.
#pragma once

#include "face/StoreHost.h"
#include "policy/SoundSwitch.h"
#include "store/RegistryStore.h"
#include "win/WaveOutAudio.h"

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quillfin::win {

class WinHost final : public face::StoreHost, public policy::SoundSwitch::Output {
public:
    // The exit status when the program cannot start (its sounds did not open).
    static constexpr int kFailedStartStatus = 1;
    // The caption of the note that Ctrl+M found no device to turn the sound back on with.
    static constexpr std::string_view kNoDeviceCaption = "Sound";

    SoundOpen openSound(game::Sound sound, const std::string& path) override;
    void playSound(game::Sound sound, long long fromMs) override;
    void stopSound(game::Sound sound) override;

    void beep() override;
    void showErrorBox(const std::string& caption, const std::string& text) override;
    void requestQuit() override;

    store::HiScoreStore& store() override { return store_; }

    // The window that owns the error boxes (none before the device window exists).
    void setOwner(HWND owner) { owner_ = owner; }

    // Opens the wave-audio device for the loaded sounds unless muted: false, with the reason,
    // when no device opens. Then plays go straight to the stream.
    bool startAudio(std::string* error);
    // Once the first frame is out: starts the stream, or shows the sound error and ends the
    // program when no device opens after all.
    void finishStartup();
    // Closes the stream when nothing has sounded for a second and nothing is on its way, so an
    // idle program does not keep a thread mixing silence; the next play opens it again.
    void suspendIfIdle();
    // Muted, the device is closed and plays do nothing; unmuted, it is opened again.
    void setMuted(bool muted) override;
    bool muted() const override { return muted_; }
    // Sound on with the device opened now; with none, still muted, and the reason.
    std::optional<std::string> unmute() override;
    // The volume step (policy::PlayControl's 0 to kMaxVolume) the sound is mixed at.
    void setVolume(int volume);
    // A warning box with the beep: the game's timers go on behind it.
    void tellSoundStaysOff(const std::string& note) override;
    bool audioOpen() const { return audio_.isOpen(); }
    bool quitRequested() const { return quitRequested_; }

    // From the latest play call to the start of the mix that took it up, in microseconds;
    // negative until a play has been taken up.
    long long lastPlayLatencyUs() const;
    std::uint64_t playsTakenUp(game::Sound sound) const;

private:
    WaveOutAudio audio_;
    store::RegistryStore store_{store::RegistryStore::currentUser()};
    HWND owner_ = nullptr;
    bool muted_ = false;
    bool quitRequested_ = false;
    int lastPlayed_ = -1;
    std::chrono::steady_clock::time_point lastPlayAt_{};
};

}  // namespace quillfin::win
