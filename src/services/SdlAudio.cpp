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

int SdlAudio::blockFramesFor(const char* driver)
{
    // A sound server's client is asked for exactly one block ahead: a block as short as the
    // hardware's leaves a loaded machine too little time, and the server plays silence in the
    // gap (a click in the middle of a sound). Twice as long there still starts a play within a
    // dozen ms.
    const std::string name = driver ? driver : "";
    return name == "pulseaudio" || name == "pipewire" ? kServerBlockFrames : kBlockFrames;
}

SdlAudio::SdlAudio() : thread_([this] { run(); }) {}

SdlAudio::~SdlAudio()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool SdlAudio::finishWithin(std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(mutex_);
    quit_ = true;
    changed_.notify_all();
    return changed_.wait_for(lock, bound, [this] { return ended_; });
}

void SdlAudio::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || done_ != asked_; });
        if (quit_)
            break;
        const bool open = wanted_;
        const std::uint64_t request = asked_;
        lock.unlock();
        std::string error;
        if (open && device_.load() == 0) {
            const bool ok = openOnThisThread(error);
            failed_.store(!ok);
        } else if (!open && device_.load() != 0) {
            closeOnThisThread();
        }
        lock.lock();
        // Requests that came meanwhile are carried out by the next round.
        done_ = request;
        lastError_ = std::move(error);
        changed_.notify_all();
    }
    lock.unlock();
    closeOnThisThread();
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL keeps what its calls on a thread it did not start need (its error text) in that
    // thread's own storage, which only this frees when the thread ends.
    SDL_TLSCleanup();
    const std::lock_guard<std::mutex> ended(mutex_);
    ended_ = true;
    changed_.notify_all();
}

bool SdlAudio::openOnThisThread(std::string& error)
{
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
    want.samples = blockFramesFor(SDL_GetCurrentAudioDriver());
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    const std::lock_guard<std::mutex> lock(deviceMutex_);
    // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        error = "No audio device can be opened: " + sdlError();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    device_.store(device);
    return true;
}

void SdlAudio::closeOnThisThread()
{
    const std::lock_guard<std::mutex> lock(deviceMutex_);
    if (const std::uint32_t device = device_.exchange(0); device != 0)
        SDL_CloseAudioDevice(device);  // returns once the callback has run for the last time
}

void SdlAudio::want(bool open)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (wanted_ == open && done_ == asked_ && (device_.load() != 0) == open)
            return;  // already so: nothing for the device thread
        wanted_ = open;
        ++asked_;
    }
    changed_.notify_all();
}

bool SdlAudio::openAndWait(std::string& error)
{
    std::unique_lock<std::mutex> lock(mutex_);
    wanted_ = true;
    const std::uint64_t request = ++asked_;
    changed_.notify_all();
    if (!changed_.wait_for(lock, kOpenWait, [&] { return done_ >= request; })) {
        error = "The audio device did not answer within " + std::to_string(kOpenWait.count() / 1000) + " s";
        return false;
    }
    if (device_.load() != 0)
        return true;
    error = lastError_.empty() ? "No audio device can be opened" : lastError_;
    return false;
}

SdlAudio::SoundOpen SdlAudio::openSound(int channel, const std::string& path)
{
    if (!validChannel(channel))
        return failure("No sound channel " + std::to_string(channel));
    std::string error;
    if (!muted_ && !openAndWait(error)) {
        SoundOpen r = failure(error);
        r.noDevice = true;
        return r;
    }
    suspended_ = false;

    WaveLoader::Loaded loaded = WaveLoader::fromFile(path, kRate);
    if (!loaded.ok)
        return failure(std::move(loaded.error));

    SoundOpen r;
    r.ok = true;
    r.lengthMs = static_cast<long long>((loaded.samples.size() * 1000 + kRate / 2) / kRate);
    // The callback must not mix while the sound changes: the device is locked if open, and
    // cannot open or close meanwhile.
    const std::lock_guard<std::mutex> lock(deviceMutex_);
    const std::uint32_t device = device_.load();
    if (device != 0)
        SDL_LockAudioDevice(device);
    mixer_.load(channel, std::move(loaded.samples));
    if (device != 0)
        SDL_UnlockAudioDevice(device);
    return r;
}

void SdlAudio::playSound(int channel, long long fromMs)
{
    if (!validChannel(channel) || muted_)
        return;
    // A play that cannot sound is not an error the game hears of. A device that would not
    // open is not tried again at every play (each try costs the system's own error lines and
    // time); unmuting tries again.
    if (failed_.load())
        return;
    const long long frame = std::max(0LL, fromMs) * kRate / 1000;
    // Taken up by the first block the device mixes, whether it is open now or opens for it.
    mixer_.play(channel, static_cast<std::size_t>(frame));
    suspended_ = false;
    want(true);
}

void SdlAudio::setMuted(bool muted)
{
    if (muted == muted_)
        return;
    muted_ = muted;
    if (!muted) {
        // Opened again by the next play, as after an idle spell; a device that failed is tried.
        failed_.store(false);
        suspended_ = true;
        return;
    }
    // Silenced from the next block, should the device ever open again before it closes.
    if (!suspended_) {
        for (int channel = 0; channel < kChannelCount; ++channel)
            mixer_.stop(channel);
    }
    suspended_ = true;
    want(false);
}

bool SdlAudio::openDeviceNow(std::string& error)
{
    if (muted_) {
        error = "muted";
        return false;
    }
    const bool ok = openAndWait(error);
    suspended_ = !ok;
    return ok;
}

void SdlAudio::stopSound(int channel)
{
    // Suspended, nothing sounds, and a command would wait for a device that is not coming.
    if (!validChannel(channel) || muted_ || suspended_)
        return;
    mixer_.stop(channel);
}

bool SdlAudio::suspendIfIdle()
{
    if (suspended_ && !deviceOpen())
        return true;
    if (!muted_) {
        if (!mixer_.idle()) {
            idleFromBlock_.reset();
            return false;
        }
        // The block that ended the last sound may still be on its way to the driver, which
        // writes it after the callback has returned: the device closes only once later,
        // silent blocks have been asked for.
        const std::uint64_t mixed = blocksMixed_.load();
        if (!idleFromBlock_)
            idleFromBlock_ = mixed;
        if (deviceOpen() && mixed < *idleFromBlock_ + kQuietBlocksBeforeClose)
            return false;
    }
    idleFromBlock_.reset();
    suspended_ = true;
    want(false);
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
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mixer_.mix(reinterpret_cast<std::int16_t*>(stream), bytes / static_cast<int>(sizeof(std::int16_t)));
    audio->blocksMixed_.fetch_add(1);
}

}  // namespace quillfin::services
