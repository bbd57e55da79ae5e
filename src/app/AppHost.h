#pragma once

#include "game/Host.h"
#include "services/HiScoreStore.h"
#include "services/SdlAudio.h"

namespace quillfin::app {

// The program's host: the platform services the device asks for, on the GUI thread. Sound
// goes to SDL's audio device, best scores to the per-user store, dialogs through Qt.
class AppHost final : public game::Host {
public:
    SoundOpen openSound(int channel, const std::string& path) override;
    void playSound(int channel, long long fromMs) override;
    void stopSound(int channel) override;

    void storeCreate(const std::string& key) override;
    int storeReadInteger(const std::string& ident, int def) override;
    std::optional<std::string> storeWriteInteger(const std::string& ident, int value) override;

    void beep() override;
    void showErrorBox(const std::string& caption, const std::string& text) override;
    void requestQuit() override;

    const services::HiScoreStore& store() const { return store_; }

private:
    services::SdlAudio audio_;
    services::HiScoreStore store_;
};

}  // namespace quillfin::app
