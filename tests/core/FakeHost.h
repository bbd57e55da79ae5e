// A host that records what the device asks of the outside world.
#pragma once

#include "game/Host.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace quillfin::testing {

// Answers the device's outside calls from values a test sets beforehand, and logs them for the
// test to read afterwards. Sounds open by the lengths table and leave their paths, plays and stops
// in order; beeps and quit requests are only counted. The integer store keeps text under names,
// and raising a value goes through the read and then the write, so refuseWrites and the writes log
// apply to it too. No time passes here: a sound's length is reported, never waited out.
class FakeHost final : public game::Host {
public:
    // Sound lengths in ms per channel (start, fish, catch); a negative length fails the open.
    long long lengths[3] = {1500, 200, 300};
    std::vector<std::string> opened;             // paths, in order
    std::vector<std::string> soundLog;           // "play 1 @0", "stop 1"
    std::map<std::string, std::string> stored;   // value name -> text
    bool refuseWrites = false;
    std::vector<std::pair<std::string, int>> writes;
    int beeps = 0;
    std::vector<std::pair<std::string, std::string>> errorBoxes;  // caption, text
    int quitRequests = 0;

    SoundOpen openSound(int channel, const std::string& path) override
    {
        opened.push_back(path);
        // The path is logged before this check, so a failed open appears in opened too. The
        // channel indexes lengths directly and must be 0 to 2.
        if (lengths[channel] < 0)
            return {false, 0, path + ": no such file"};
        return {true, lengths[channel], {}};
    }
    void playSound(int channel, long long fromMs) override
    {
        soundLog.push_back("play " + std::to_string(channel) + " @" + std::to_string(fromMs));
    }
    void stopSound(int channel) override { soundLog.push_back("stop " + std::to_string(channel)); }

    void storeCreate(const std::string&) override {}
    int storeReadInteger(const std::string& ident, int def) override
    {
        for (const auto& [name, text] : stored) {
            if (lower(name) == lower(ident)) {
                try {
                    std::size_t used = 0;
                    const int v = std::stoi(text, &used);
                    // stoi stops at the first character it cannot use, so "12x" uses 2 of 3
                    // characters and gives def. Text with no number, or one too big for int,
                    // throws and gives def as well.
                    return used == text.size() ? v : def;
                } catch (...) {
                    return def;
                }
            }
        }
        return def;
    }
    std::optional<std::string> storeWriteInteger(const std::string& ident, int value) override
    {
        if (refuseWrites)
            return "Failed to set data for '" + ident + "'";
        writes.emplace_back(ident, value);
        stored[ident] = std::to_string(value);
        return std::nullopt;
    }

    // Like the real stores: a value that does not beat the stored one writes nothing.
    std::optional<std::string> storeRaiseInteger(const std::string& ident, int value) override
    {
        // Marks a missing or unreadable entry, so that a first value is written whatever it is.
        // With 50 stored, raising to 50 writes nothing and 51 is written.
        constexpr int kNone = std::numeric_limits<int>::min();
        const int current = storeReadInteger(ident, kNone);
        if (current != kNone && current >= value)
            return std::nullopt;
        return storeWriteInteger(ident, value);
    }

    void beep() override { ++beeps; }
    void showErrorBox(const std::string& caption, const std::string& text) override
    {
        errorBoxes.emplace_back(caption, text);
    }
    void requestQuit() override { ++quitRequests; }

    int plays(int channel) const
    {
        // The trailing space ends the channel number, so channel 1 does not also count "play 12
        // @0".
        const std::string prefix = "play " + std::to_string(channel) + " ";
        return static_cast<int>(std::count_if(soundLog.begin(), soundLog.end(),
                                              [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }

private:
    static std::string lower(std::string s)
    {
        // tolower is undefined for negative values, which a plain char may hold, hence the
        // unsigned char.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    }
};

}  // namespace quillfin::testing
