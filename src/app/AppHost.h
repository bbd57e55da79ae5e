// AppHost: the program's game::Host on the GUI thread: sound through SdlAudio, best scores
// in the per-user store, error boxes and beeps through Qt. Sound positions in ms.
#pragma once

#include "game/Host.h"
#ifdef _WIN32
#include "services/RegistryStore.h"
#else
#include "services/IniFileStore.h"
#endif
#include "services/SdlAudio.h"

#include <QElapsedTimer>

#include <QTimer>

#include <array>
#include <string>

namespace quillfin::app {

// The program's host: the platform services the device asks for, on the GUI thread. Sound
// goes to SDL's audio device, best scores to the per-user store, dialogs through Qt.
class AppHost final : public game::Host {
public:
    AppHost();

    SoundOpen openSound(game::Sound sound, const std::string& path) override;
    void playSound(game::Sound sound, long long fromMs) override;
    void stopSound(game::Sound sound) override;

    void storeCreate(const std::string& key) override;
    int storeReadInteger(const std::string& ident, int def) override;
    std::optional<std::string> storeWriteInteger(const std::string& ident, int value) override;
    std::optional<std::string> storeRaiseInteger(const std::string& ident, int value) override;

    void beep() override;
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
    void setMuted(bool muted) { audio_.setMuted(muted); }
    bool muted() const { return audio_.muted(); }

    // How long the sound output may stay silent before its device is closed until the next play.
    static constexpr int kIdleMs = 5000;
    // The program's exit status after a start that failed.
    static constexpr int kFailedStartStatus = 1;

private:
    void noteSound();

    services::SdlAudio audio_;
#ifdef _WIN32
    services::RegistryStore store_{services::RegistryStore::currentUser()};
#else
    services::IniFileStore store_{services::IniFileStore::userFile()};
#endif
    std::array<std::string, services::SdlAudio::kChannelCount> soundPaths_;
    bool audioStarted_ = false;
    // An open audio device wakes its thread for every block even in silence; in clock mode
    // the program should sleep, so the device is closed after a while without sound.
    QTimer idleCheck_;
    QElapsedTimer sinceSound_;
};

}  // namespace quillfin::app
