/*
 * Turns the device's requests into synchronous calls on the page's script object, with the sound's
 * enum value as the channel number.
 */
#include "web/WebHost.h"

namespace quillfin::web {

game::Host::SoundOpen WebHost::openSound(game::Sound sound, const std::string& path)
{
    const double length = page_.call<double>("openSound", channel(sound), path);
    // A negative length means failure and the reason takes a second call; 0 still counts as
    // opened.
    if (length < 0)
        return {false, 0, page_.call<std::string>("soundError", channel(sound))};
    return {true, static_cast<long long>(length), {}};
}

void WebHost::playSound(game::Sound sound, long long fromMs)
{
    // A double becomes a plain JavaScript number, exact for whole milliseconds up to 2^53.
    page_.call<void>("playSound", channel(sound), static_cast<double>(fromMs));
}

void WebHost::stopSound(game::Sound sound)
{
    page_.call<void>("stopSound", channel(sound));
}

void WebHost::beep()
{
    page_.call<void>("beep");
}

void WebHost::showErrorBox(const std::string& caption, const std::string& text)
{
    page_.call<void>("showErrorBox", caption, text);
}

void WebHost::requestQuit()
{
    page_.call<void>("requestQuit");
}

}  // namespace quillfin::web
