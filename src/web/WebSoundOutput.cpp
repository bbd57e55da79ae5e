/*
 * Hands mute requests to the page's object, which holds the mute state; nothing is cached here.
 */
#include "web/WebSoundOutput.h"

namespace quillfin::web {

bool WebSoundOutput::muted() const
{
    return page_.call<bool>("soundMuted");
}

void WebSoundOutput::setMuted(bool muted)
{
    page_.call<void>("setMuted", muted);
}

std::optional<std::string> WebSoundOutput::unmute()
{
    // An empty optional means success; a string is the reason.
    if (page_.call<bool>("unmute"))
        return std::nullopt;
    return std::string("this browser has no sound output");
}

void WebSoundOutput::tellSoundStaysOff(const std::string& note)
{
    page_.call<void>("soundStaysOff", note);
}

}  // namespace quillfin::web
