// Settings: the program's preferences (mute, zoom) beside the best scores in the per-user
// store.
#pragma once

#ifdef _WIN32
#include "services/RegistryStore.h"
#else
#include "services/IniFileStore.h"
#endif

#include <optional>
#include <string>

namespace quillfin::services {

// The program's own preferences, kept as values of their own beside the best scores in the
// same per-user store. A value that is missing or unreadable means the default.
class Settings {
public:
    static constexpr const char* kMute = "Mute";
    static constexpr const char* kZoom = "Zoom";
    // The window sizes offered: whole multiples of the device's own size.
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 4;

    // The preferences in the user's own store.
    Settings();
#ifndef _WIN32
    // The preferences in the INI file at iniPath instead.
    explicit Settings(std::string iniPath);
#endif

    bool muted() const;
    // The error message when the store refuses the value.
    std::optional<std::string> setMuted(bool muted);

    // kMinZoom (the default) to kMaxZoom; any other stored value means the default.
    int zoom() const;
    // The error message when the store refuses the value; a zoom out of range is not stored.
    std::optional<std::string> setZoom(int zoom);

private:
#ifdef _WIN32
    RegistryStore store_{RegistryStore::currentUser()};
#else
    IniFileStore store_{IniFileStore::userFile()};
#endif
};

}  // namespace quillfin::services
