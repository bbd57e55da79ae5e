// HiScores: the best scores of games A and B between runs: read at start-up, saved at a game
// over that beats them, reset from the menu. Values are points; names are the stored ones.
#pragma once

#include <optional>
#include <string>

namespace quillfin::game {

class Device;

class HiScores {
public:
    static constexpr const char* kKey = "Software\\Brenlow\\Quillfin";

    explicit HiScores(Device& d) : d_(d) {}

    // Opens the store and reads both best scores, the in-memory values as defaults.
    void ReadAtStartup();
    // Writes one best score; a refused write is reported and the program goes on.
    // Returns false when the store refused it.
    bool Save(const std::string& ident, int value);
    // Writes a new best score at a game over, unless the store already holds a better one.
    bool SaveBest(const std::string& ident, int value);
    // Both best scores to 0, both stored, then a beep; a failed write skips what follows.
    void ResetHiScores();

private:
    bool report(const std::optional<std::string>& error);

    Device& d_;
};

}  // namespace quillfin::game
