/*
 * Keeps the preferences as integers in the store, on and off as 1 and 0. Nothing is cached, so
 * each getter reads the store again and makes its own sense of a value that does not fit, while
 * setZoom and setVolume refuse such a value before it is written.
 */
#include "policy/Settings.h"

#include <string>

namespace quillfin::policy {

bool Settings::muted() const
{
    return store_.ReadInteger({}, kMute, 0) != 0;
}

std::optional<std::string> Settings::setMuted(bool muted)
{
    return store_.WriteInteger({}, kMute, muted ? 1 : 0);
}

int Settings::zoom() const
{
    const int stored = store_.ReadInteger({}, kZoom, kMinZoom);
    // A zoom out of range is not moved to the nearest end: one above kMaxZoom also gives kMinZoom.
    return stored >= kMinZoom && stored <= kMaxZoom ? stored : kMinZoom;
}

std::optional<std::string> Settings::setZoom(int zoom)
{
    if (zoom < kMinZoom || zoom > kMaxZoom)
        return "a zoom of " + std::to_string(zoom) + " is not offered (" + std::to_string(kMinZoom) + " to "
               + std::to_string(kMaxZoom) + ")";
    return store_.WriteInteger({}, kZoom, zoom);
}

bool Settings::fullScreen() const
{
    return store_.ReadInteger({}, kFullScreen, 0) != 0;
}

std::optional<std::string> Settings::setFullScreen(bool fullScreen)
{
    return store_.WriteInteger({}, kFullScreen, fullScreen ? 1 : 0);
}

int Settings::volume() const
{
    const int stored = store_.ReadInteger({}, kVolume, kMaxVolume);
    // Both -1 and 9 read as 4, full volume.
    return stored >= 0 && stored <= kMaxVolume ? stored : kMaxVolume;
}

std::optional<std::string> Settings::setVolume(int volume)
{
    if (volume < 0 || volume > kMaxVolume)
        return "a volume of " + std::to_string(volume) + " is not offered (0 to " + std::to_string(kMaxVolume) + ")";
    return store_.WriteInteger({}, kVolume, volume);
}

}  // namespace quillfin::policy
