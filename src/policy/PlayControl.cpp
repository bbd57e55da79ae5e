/*
 * Pauses and resumes a game and keeps the volume step within its bounds. Whether the game is
 * paused is not stored here but asked of the wake-up driver, so the two cannot disagree. Changes
 * end in changed(), after the new state is in place, so a listener that reads it back sees the new
 * values.
 */
#include "policy/PlayControl.h"

#include <algorithm>
#include <array>

namespace quillfin::policy {

namespace {

constexpr std::array kSounds{game::Sound::Start, game::Sound::Fish, game::Sound::Got};

const game::SoundPlayer& playerOf(const game::Device& device, game::Sound sound)
{
    const game::Device::SoundPlayers& p = device.players();
    return sound == game::Sound::Start ? p.MPlayerStart : sound == game::Sound::Fish ? p.MPlayerFish : p.MPlayerGot;
}

}  // namespace

PlayControl::PlayControl(game::Device& device, game::Host& host, face::WakeUpDriver& wakeUp, Settings* settings)
    : device_(device),
      host_(host),
      wakeUp_(wakeUp),
      settings_(settings),
      volume_(settings ? settings->volume() : kMaxVolume)
{}

void PlayControl::rememberIn(Settings& settings)
{
    settings_ = &settings;
    volume_ = settings.volume();
    changed();
}

bool PlayControl::gameInProgress() const
{
    const int mode = device_.state().Mode;
    return mode == 1 || mode == 2;
}

bool PlayControl::togglePause()
{
    return paused() ? resume() : pause();
}

bool PlayControl::pause()
{
    if (paused() || !gameInProgress())
        return false;
    wakeUp_.pause();
    // The players keep their places: device time stands, so their positions do too.
    for (const game::Sound sound : kSounds) {
        // resume asks playing() again to find the sounds to start, so the players themselves are
        // not touched here.
        if (playerOf(device_, sound).playing())
            host_.stopSound(sound);
    }
    changed();
    return true;
}

bool PlayControl::resume()
{
    if (!paused())
        return false;
    for (const game::Sound sound : kSounds) {
        const game::SoundPlayer& player = playerOf(device_, sound);
        if (player.playing())
            host_.playSound(sound, player.position());
    }
    // The clock runs again only after the positions have been read and handed to the host.
    wakeUp_.resume();
    changed();
    return true;
}

void PlayControl::windowHidden()
{
    pause();
}

bool PlayControl::stepVolume(int delta)
{
    // At an end the clamp gives back the present volume, which setVolume answers with false,
    // without writing or telling the listener.
    return setVolume(std::clamp(volume_ + delta, 0, kMaxVolume));
}

bool PlayControl::setVolume(int volume)
{
    if (volume < 0 || volume > kMaxVolume || volume == volume_)
        return false;
    volume_ = volume;
    // A store that refuses keeps the volume for this run only: nothing to tell the player.
    if (settings_)
        settings_->setVolume(volume_);
    changed();
    return true;
}

int PlayControl::gainOf(int volume)
{
    // Multiplied before dividing, so the integer division loses nothing: with 4 steps, volume 3
    // gives 768 / 4 = 192 and volume 4 gives 256.
    return std::clamp(volume, 0, kMaxVolume) * 256 / kMaxVolume;
}

void PlayControl::changed()
{
    if (listener_)
        listener_();
}

}  // namespace quillfin::policy
