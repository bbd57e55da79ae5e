#include "services/SdlAudio.h"

#include "services/WaveLoader.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace quillfin::services {

namespace {

bool validChannel(int channel)
{
    return channel >= 0 && channel < SdlAudio::kChannelCount;
}

std::string sdlError()
{
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

SdlAudio::SoundOpen failure(std::string text)
{
    SdlAudio::SoundOpen r;
    r.error = std::move(text);
    return r;
}

}  // namespace

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio()
{
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openDevice(std::string& error)
{
    if (device_ != 0)
        return true;
    if (!subsystem_) {
        // SDL would otherwise catch SIGINT and SIGTERM for an event loop we never run, and
        // the program could no longer be stopped by them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Every hint before the device's thread starts reading them.
        WaveLoader::setDecoderHints();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = "No audio output can be started: " + sdlError();
            return false;
        }
        subsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBlockFrames;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        error = "No audio device can be opened: " + sdlError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    suspended_ = false;
    return true;
}

SdlAudio::SoundOpen SdlAudio::openSound(int channel, const std::string& path)
{
    if (!validChannel(channel))
        return failure("No sound channel " + std::to_string(channel));
    std::string error;
    if (!muted_ && !openDevice(error)) {
        SoundOpen r = failure(error);
        r.noDevice = true;
        return r;
    }

    WaveLoader::Loaded loaded = WaveLoader::fromFile(path, kRate);
    if (!loaded.ok)
        return failure(std::move(loaded.error));

    SoundOpen r;
    r.ok = true;
    r.lengthMs = static_cast<long long>((loaded.samples.size() * 1000 + kRate / 2) / kRate);
    if (device_ != 0)
        SDL_LockAudioDevice(device_);
    mixer_.load(channel, std::move(loaded.samples));
    if (device_ != 0)
        SDL_UnlockAudioDevice(device_);
    return r;
}

void SdlAudio::playSound(int channel, long long fromMs)
{
    if (!validChannel(channel) || muted_)
        return;
    if (device_ == 0 && suspended_) {
        std::string error;
        if (!openDevice(error)) {
            // A play that cannot sound is not an error the game hears of. A device that went
            // away is not tried again at every play (each try costs the system's own error
            // lines and time); unmuting tries again.
            suspended_ = false;
            return;
        }
    }
    if (device_ == 0)
        return;
    const long long frame = std::max(0LL, fromMs) * kRate / 1000;
    mixer_.play(channel, static_cast<std::size_t>(frame));
}

void SdlAudio::setMuted(bool muted)
{
    if (muted == muted_)
        return;
    muted_ = muted;
    if (!muted) {
        // Opened again by the next play, as after an idle spell.
        suspended_ = true;
        return;
    }
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // returns once the callback has run for the last time
        device_ = 0;
    }
    mixer_.reset();
}

bool SdlAudio::openDeviceNow(std::string& error)
{
    if (muted_) {
        error = "muted";
        return false;
    }
    return openDevice(error);
}

void SdlAudio::stopSound(int channel)
{
    if (!validChannel(channel) || device_ == 0)
        return;
    mixer_.stop(channel);
}

bool SdlAudio::suspendIfIdle()
{
    if (device_ == 0)
        return true;
    if (!mixer_.idle())
        return false;
    SDL_CloseAudioDevice(device_);  // returns once the callback has run for the last time
    device_ = 0;
    suspended_ = true;
    mixer_.reset();
    return true;
}

std::uint64_t SdlAudio::playsTakenUp(int channel) const
{
    return mixer_.playsTakenUp(channel);
}

std::chrono::steady_clock::time_point SdlAudio::lastTakeUp(int channel) const
{
    return mixer_.lastTakeUp(channel);
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int bytes)
{
    static_cast<SdlAudio*>(self)->mixer_.mix(reinterpret_cast<std::int16_t*>(stream),
                                             bytes / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace quillfin::services
