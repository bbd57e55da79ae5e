/*
 * Passes on words kept elsewhere: title and sound failure box from game::Device, version from the
 * build, which stops without QUILLFIN_VERSION.
 */
#include "face/Texts.h"

#include "game/Device.h"

#ifndef QUILLFIN_VERSION
#error "QUILLFIN_VERSION comes from the build: the project's version"
#endif

namespace quillfin::face {

std::string_view Texts::title()
{
    return game::Device::kTitle;
}

std::string_view Texts::version()
{
    return QUILLFIN_VERSION;
}

std::string Texts::versionLine()
{
    // A literal and a string_view do not join with +, hence the string.
    return "Version " + std::string(version());
}

std::string_view Texts::soundFailureCaption()
{
    return game::Device::kSoundFailureCaption;
}

std::string_view Texts::soundFailure()
{
    return game::Device::kSoundFailure;
}

}  // namespace quillfin::face
