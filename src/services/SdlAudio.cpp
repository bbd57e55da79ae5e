#include "services/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    return true;
}

SdlAudio::SoundOpen SdlAudio::openSound(int channel, const std::string& path)
{
    if (!validChannel(channel))
        return failure("No sound channel " + std::to_string(channel));
    std::string error;
    if (!muted_ && !openDevice(error))
        return failure(error);

    // A wave file cut short is damage, not a shorter sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        // SDL names the file but not the cause; the C library still has it.
        const std::string cause = std::strerror(errno);
        return failure("Cannot open sound file '" + path + "': " + sdlError() + " (" + cause + ")");
    }
    SDL_AudioSpec fileFormat{};
    Uint8* wav = nullptr;
    Uint32 wavBytes = 0;
    if (!SDL_LoadWAV_RW(file, 1, &fileFormat, &wav, &wavBytes))
        return failure("Cannot read sound file '" + path + "' as WAV: " + sdlError());

    // The whole sound is converted in one pass. SDL_AudioCVT rather than SDL_AudioStream:
    // the stream's flush keeps back the resampler's tail, cutting sounds short.
    SDL_AudioCVT cvt{};
    const int build = SDL_BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, AUDIO_S16SYS, 1, kRate);
    std::vector<Uint8> work;
    bool converted = build >= 0;
    if (converted) {
        work.assign(static_cast<std::size_t>(wavBytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult)), 0);
        std::copy(wav, wav + wavBytes, work.begin());
        cvt.buf = work.data();
        cvt.len = static_cast<int>(wavBytes);
        cvt.len_cvt = cvt.len;
        converted = build == 0 || SDL_ConvertAudio(&cvt) == 0;
    }
    const std::string conversionError = converted ? std::string() : sdlError();
    SDL_FreeWAV(wav);
    if (!converted)
        return failure("Cannot convert sound file '" + path + "': " + conversionError);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(cvt.len_cvt) / sizeof(std::int16_t));
    if (samples.empty())
        return failure("Sound file '" + path + "' holds no sound");
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));

    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    if (device_ != 0)
        SDL_LockAudioDevice(device_);
    ch.samples = std::move(samples);
    // A play command not yet taken up belongs to the old sound: retire it with the swap.
    send(ch, 0);
    retireCommands(ch);
    if (device_ != 0)
        SDL_UnlockAudioDevice(device_);

    SoundOpen r;
    r.ok = true;
    r.lengthMs = static_cast<long long>((ch.samples.size() * 1000 + kRate / 2) / kRate);
    return r;
}

void SdlAudio::send(Channel& ch, std::uint32_t startPlusOne)
{
    ++ch.generation;
    ch.command.store((static_cast<std::uint64_t>(ch.generation) << 32) | startPlusOne,
                     std::memory_order_release);
}

void SdlAudio::retireCommands(Channel& ch)
{
    ch.seenGeneration = ch.generation;
    ch.seenByCallback.store(ch.generation, std::memory_order_release);
    ch.active = false;
    ch.cursor = 0;
}

void SdlAudio::playSound(int channel, long long fromMs)
{
    if (!validChannel(channel) || muted_)
        return;
    if (device_ == 0 && suspended_) {
        std::string error;
        if (!openDevice(error))
            return;  // a play that cannot sound is not an error the game hears of
        suspended_ = false;
    }
    if (device_ == 0)
        return;
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    const long long frame = std::max(0LL, fromMs) * kRate / 1000;
    const auto start = static_cast<std::uint32_t>(
        std::min<long long>(frame, static_cast<long long>(ch.samples.size())));
    send(ch, start + 1);
}

bool SdlAudio::suspendIfIdle()
{
    if (device_ == 0)
        return true;
    for (const Channel& ch : channels_) {
        if (ch.seenByCallback.load(std::memory_order_acquire) != ch.generation)
            return false;
    }
    if (sounding_.load(std::memory_order_relaxed))
        return false;
    SDL_CloseAudioDevice(device_);  // returns once the callback has run for the last time
    device_ = 0;
    suspended_ = true;
    for (Channel& ch : channels_)
        retireCommands(ch);
    return true;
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
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    for (Channel& ch : channels_)
        retireCommands(ch);
}

void SdlAudio::stopSound(int channel)
{
    if (!validChannel(channel) || device_ == 0)
        return;
    send(channels_[static_cast<std::size_t>(channel)], 0);
}

std::uint64_t SdlAudio::playsTakenUp(int channel) const
{
    return validChannel(channel) ? channels_[static_cast<std::size_t>(channel)].takenUp.load() : 0;
}

std::chrono::steady_clock::time_point SdlAudio::lastTakeUp(int channel) const
{
    if (!validChannel(channel))
        return {};
    const auto ns = channels_[static_cast<std::size_t>(channel)].takenUpAtNs.load();
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int bytes)
{
    static_cast<SdlAudio*>(self)->mix(reinterpret_cast<std::int16_t*>(stream),
                                      bytes / static_cast<int>(sizeof(std::int16_t)));
}

void SdlAudio::mix(std::int16_t* out, int frames)
{
    const auto began = std::chrono::steady_clock::now().time_since_epoch();
    for (Channel& ch : channels_) {
        const std::uint64_t command = ch.command.load(std::memory_order_acquire);
        const auto generation = static_cast<std::uint32_t>(command >> 32);
        if (generation == ch.seenGeneration)
            continue;
        ch.seenGeneration = generation;
        const auto startPlusOne = static_cast<std::uint32_t>(command & 0xffffffffu);
        if (startPlusOne == 0) {
            ch.active = false;
            continue;
        }
        ch.cursor = startPlusOne - 1;
        ch.active = ch.cursor < ch.samples.size();
        ch.takenUpAtNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(began).count());
        ch.takenUp.fetch_add(1);
    }
    for (int i = 0; i < frames; ++i) {
        int sum = 0;
        for (Channel& ch : channels_) {
            if (!ch.active)
                continue;
            sum += ch.samples[ch.cursor++];
            ch.active = ch.cursor < ch.samples.size();
        }
        out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
    // Whether anything still sounds, published before the commands taken up: whoever sees a
    // command as taken up (acquire) also sees what this block left sounding.
    bool any = false;
    for (const Channel& ch : channels_)
        any = any || ch.active;
    sounding_.store(any, std::memory_order_relaxed);
    for (Channel& ch : channels_)
        ch.seenByCallback.store(ch.seenGeneration, std::memory_order_release);
}

}  // namespace quillfin::services
