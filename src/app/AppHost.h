#pragma once

#include "game/Host.h"

namespace quillfin::app {

// The program's host: the platform services the device asks for, on the GUI thread.
// Sound and the best-score store come from the services library; until it is linked in they
// refuse honestly, so the program reports missing sound rather than pretending to play.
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
};

}  // namespace quillfin::app
