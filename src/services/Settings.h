#pragma once

#include "services/HiScoreStore.h"

#include <optional>
#include <string>

namespace quillfin::services {

// The program's own preferences, kept as values of their own beside the best scores in the
// same per-user store. A value that is missing or unreadable means the default.
class Settings {
public:
    static constexpr const char* kMute = "Mute";

    // The preferences in the user's own store.
    Settings();
    // The preferences in the INI file at iniPath instead.
    explicit Settings(std::string iniPath);

    bool muted() const;
    // The error message when the store refuses the value.
    std::optional<std::string> setMuted(bool muted);

private:
    HiScoreStore store_;
};

}  // namespace quillfin::services
