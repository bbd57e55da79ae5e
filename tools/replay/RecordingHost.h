// RecordingHost: a host with no platform behind it that notes what the device asks of it.
// Sound lengths and positions are milliseconds; the best-score store is a map in memory.
#pragma once

#include "game/Host.h"
#include "store/MemoryStore.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillfin::replay {

class RecordingHost final : public game::Host {
public:
    // None: nothing is noted, so that a run of any length keeps its size (benchmarks); sounds
    // still open and the store still keeps its values.
    enum class Records { Kept, None };
    explicit RecordingHost(Records records = Records::Kept);

    // Sound lengths in ms, by sound (start, fish, catch); a negative length fails the open.
    std::array<long long, 3> lengths{1500, 200, 300};
    bool recording = true;
    // When true every write is refused with the store's message.
    bool refuseWrites = false;

    // Every call that would reach the outside world, in order, in the words of a replay trace:
    // "play:1@0" (sound 1 from 0 ms), "stop:1", "write:HiScoreA=5", "beep", "error:<text>", "quit".
    std::vector<std::string> calls;
    std::vector<std::string> opened;                              // sound paths, in order
    std::vector<std::pair<std::string, int>> writes;              // accepted writes
    std::vector<std::pair<std::string, std::string>> errorBoxes;  // caption, text
    int beeps = 0;
    int quitRequests = 0;
    // value name -> text, kept by a store with the shipped stores' rules
    std::map<std::string, std::string> stored;

    // How many times the sound was started.
    int plays(game::Sound sound) const;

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

private:
    void note(std::string call);

    store::MemoryStore store_{stored};
};

}  // namespace quillfin::replay
