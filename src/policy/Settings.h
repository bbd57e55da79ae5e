// Settings: the program's preferences (mute, zoom) beside the best scores in the per-user
// store.
#pragma once

#include "face/Placement.h"
#include "store/HiScoreStore.h"

#include <optional>
#include <string>

namespace quillfin::policy {

// The program's own preferences, kept as values of their own beside the best scores in the
// same per-user store. A value that is missing or unreadable means the default.
class Settings {
public:
    static constexpr const char* kMute = "Mute";
    static constexpr const char* kZoom = "Zoom";
    static constexpr const char* kFullScreen = "FullScreen";
    static constexpr const char* kVolume = "Volume";
    // The volume's steps: 0 silent to kMaxVolume full (the default).
    static constexpr int kMaxVolume = 4;
    // The window sizes offered: whole multiples of the device's own size.
    static constexpr int kMinZoom = face::Placement::kMinZoom;
    static constexpr int kMaxZoom = face::Placement::kMaxZoom;

    // The preferences in store, which must outlive them; its key is opened by its owner.
    explicit Settings(store::HiScoreStore& store) : store_(store) {}

    bool muted() const;
    // The error message when the store refuses the value.
    std::optional<std::string> setMuted(bool muted);

    // kMinZoom (the default) to kMaxZoom; any other stored value means the default.
    int zoom() const;
    // The error message when the store refuses the value; a zoom out of range is not stored.
    std::optional<std::string> setZoom(int zoom);

    // Whether the device window is shown full screen (off, the default).
    bool fullScreen() const;
    // The error message when the store refuses the value.
    std::optional<std::string> setFullScreen(bool fullScreen);

    // 0 to kMaxVolume; any other stored value means full.
    int volume() const;
    // The error message when the store refuses the value; a step out of range is not stored.
    std::optional<std::string> setVolume(int volume);

private:
    store::HiScoreStore& store_;
};

}  // namespace quillfin::policy
