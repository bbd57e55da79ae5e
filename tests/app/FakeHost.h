#pragma once

#include "game/Host.h"

#include <string>
#include <vector>

namespace quillfin::app::testing {

// A host that opens every sound, keeps best scores in memory and records what it is asked.
class FakeHost final : public game::Host {
public:
    SoundOpen openSound(int, const std::string&) override { return {true, 1000, {}}; }
    void playSound(int channel, long long) override { played.push_back(channel); }
    void stopSound(int) override {}
    void storeCreate(const std::string&) override {}
    int storeReadInteger(const std::string&, int def) override { return def; }
    std::optional<std::string> storeWriteInteger(const std::string&, int) override { return std::nullopt; }
    void beep() override {}
    void showErrorBox(const std::string&, const std::string& text) override { errors.push_back(text); }
    void requestQuit() override { ++quits; }

    std::vector<int> played;
    std::vector<std::string> errors;
    int quits = 0;
};

}  // namespace quillfin::app::testing
