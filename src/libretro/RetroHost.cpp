/*
 * Carries out the device's requests for sounds, messages and the end of the program. A sound is
 * looked up by its bare file name, decoded to the mixer's rate and loaded under its enum value;
 * playing and stopping then use that same number with the core clock's time. The reason a sound
 * failed to open is kept for the text of a later error box.
 */
#include "libretro/RetroHost.h"

#include "policy/WaveDecoder.h"

#include <filesystem>
#include <system_error>

namespace quillfin::libretro {

std::string RetroHost::fileName(const std::string& path)
{
    // A path without a separator comes back whole, and one that ends in a separator gives an empty
    // name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

game::Host::SoundOpen RetroHost::openSound(game::Sound sound, const std::string& path)
{
    const std::string name = fileName(path);
    policy::WaveDecoder::Decoded decoded;
    std::error_code ec;
    const std::string replacement = soundFolder_.empty() ? std::string() : soundFolder_ + "/" + name;
    // With the error code, a folder that cannot be queried counts as no replacement instead of
    // throwing. A replacement that exists but fails to decode ends the open: the pack's own sound
    // is not tried after it.
    if (!replacement.empty() && std::filesystem::exists(std::filesystem::u8path(replacement), ec)) {
        decoded = policy::WaveDecoder::fromFile(replacement, FrameAudio::kRate);
    } else if (const ArtPack::Item* own = art_.find(name); own && own->kind == ArtPack::Kind::File) {
        decoded = policy::WaveDecoder::decode(std::vector<unsigned char>(own->bytes.begin(), own->bytes.end()),
                                              FrameAudio::kRate, name);
    } else {
        decoded.error = "Cannot open sound file '" + name + "': the core carries no such sound";
    }
    if (!decoded.ok) {
        soundError_ = decoded.error;
        return {false, 0, decoded.error};
    }
    audio_.load(static_cast<int>(sound), std::move(decoded.samples));
    return {true, decoded.lengthMs, {}};
}

void RetroHost::playSound(game::Sound sound, long long fromMs)
{
    audio_.play(static_cast<int>(sound), fromMs, clock_.now());
}

void RetroHost::stopSound(game::Sound sound)
{
    audio_.stop(static_cast<int>(sound), clock_.now());
}

void RetroHost::showErrorBox(const std::string& caption, const std::string& text)
{
    // The box ends the start when a sound fails: the player is told which file and why too.
    if (onMessage)
        onMessage(caption + ": " + text + (soundError_.empty() ? std::string() : " (" + soundError_ + ")"));
}

void RetroHost::requestQuit()
{
    if (onQuit)
        onQuit();
}

}  // namespace quillfin::libretro
