#pragma once

#include "game/Host.h"

namespace quillfin::bench {

// A host whose sounds always open and whose store and dialogs do nothing: the measurements
// see the device and the window, not the audio device or the disk. Keeps no records, so a
// long run does not grow.
class NullHost final : public game::Host {
public:
    SoundOpen openSound(int, const std::string&) override { return {true, 200, {}}; }
    void playSound(int, long long) override {}
    void stopSound(int) override {}
    void storeCreate(const std::string&) override {}
    int storeReadInteger(const std::string&, int def) override { return def; }
    std::optional<std::string> storeWriteInteger(const std::string&, int) override { return std::nullopt; }
    void beep() override {}
    void showErrorBox(const std::string&, const std::string&) override {}
    void requestQuit() override {}
};

}  // namespace quillfin::bench
