// SdlAudio: the three sound channels on SDL's audio device, mixed on its thread by the Mixer.
// Rates in Hz, positions and delays in ms.
#pragma once

#include "policy/Mixer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace quillfin::services {

using policy::Mixer;

// Sound output on SDL's audio device: three independent channels (0 start, 1 fish, 2 catch),
// each holding one sound in the device's format and mixed in the audio callback by the Mixer.
// The device is opened by the first openSound or play, closed again while idle (suspendIfIdle) or
// muted, reopened by the next play, and closed with this object. All calls come from one thread
// (the GUI thread); play and stop hand their command to the callback without waiting for it.
// Opening and closing the device are done by a thread of this object's own: a sound server may
// take tens of ms for either, and a play, called from the game's tick, must not wait for them.
// Only openSound and openDeviceNow wait for the device, as their caller needs the outcome, and
// for kOpenWait at most: a sound server that takes the connection and never answers holds the
// device thread (libpulse gives up after its own 30 s), not the GUI. The open then fails as if
// there were no device; the device thread's late outcome is taken up like any other.
class SdlAudio {
public:
    static constexpr int kChannelCount = Mixer::kChannelCount;
    // Device format: 16-bit mono at this rate, in blocks short enough to start a play within
    // about 6 ms of the call.
    static constexpr int kRate = 44100;
    static constexpr int kBlockFrames = 256;
    // Through a sound server (SDL's pulseaudio or pipewire driver): see blockFramesFor.
    static constexpr int kServerBlockFrames = 512;
    static int blockFramesFor(const char* driver);
    // How long openSound and openDeviceNow wait for the device to open.
    static constexpr std::chrono::milliseconds kOpenWait{5000};

    struct SoundOpen {
        bool ok = false;
        long long lengthMs = 0;
        std::string error;
        // The failure was the audio device, not the file.
        bool noDevice = false;
    };

    SdlAudio();
    // Ends the device thread, waiting for it without a bound: see finishWithin.
    ~SdlAudio();
    // Asks the device thread to close the device and end, and waits for that kExitWait at most
    // (the program's exit, once its window is gone and everything is saved). False when the
    // thread is still held by a sound server that does not answer: this object must then never
    // be destroyed, and the caller ends the process without it.
    static constexpr std::chrono::milliseconds kExitWait{3000};
    bool finishWithin(std::chrono::milliseconds bound);
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Loads the wave file at path into the channel (stopping what it played) and returns the
    // sound's length in ms, or why it cannot be played: the file (see WaveLoader for what is
    // refused), or no audio device.
    SoundOpen openSound(int channel, const std::string& path);
    // Plays the channel's sound from fromMs to its end; a play already running is replaced.
    void playSound(int channel, long long fromMs);
    // Silences the channel from the next block on.
    void stopSound(int channel);

    // Has the audio device closed while nothing sounds and no command is on its way, so that an
    // idle program does not keep an audio thread waking a few hundred times a second; the
    // next play opens it again. True when the device is closed or on its way to be (or was
    // never opened); the close itself happens on the device thread.
    bool suspendIfIdle();
    bool suspended() const { return suspended_; }

    // Muted, the audio device stays closed (it is closed by the device thread if open): sounds
    // are still loaded and checked, plays and stops do nothing. Unmuted, the next play opens it.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // The volume, out of Mixer::kFullGain, from the next block on; any thread.
    void setGain(int outOf256) { mixer_.setGain(outOf256); }
    int gain() const { return mixer_.gain(); }
    // Unmuted, opens the audio device now rather than at the next play; false, with the
    // reason, when it cannot be opened (the caller decides whether to stay unmuted).
    bool openDeviceNow(std::string& error);
    // Whether the device thread has the device open now.
    bool deviceOpen() const { return device_.load() != 0; }

    // How plays reach the device: the number the callback has taken up on the channel, and the
    // moment (steady clock) the callback that took up the latest one began.
    std::uint64_t playsTakenUp(int channel) const;
    std::chrono::steady_clock::time_point lastTakeUp(int channel) const;

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);
    // The device thread: opens or closes the device until it is as last asked (wanted_).
    void run();
    bool openOnThisThread(std::string& error);
    void closeOnThisThread();
    // Asks the device thread for the device open or closed, without waiting.
    void want(bool open);
    // Asks for the device open and waits for the outcome.
    bool openAndWait(std::string& error);

    Mixer mixer_;
    // Blocks the callback has mixed; suspendIfIdle waits for this many silent ones (about 70 ms),
    // as a driver may hold a few blocks behind the callback, and a close drops them.
    static constexpr std::uint64_t kQuietBlocksBeforeClose = 12;
    std::atomic<std::uint64_t> blocksMixed_{0};
    // GUI thread only.
    std::optional<std::uint64_t> idleFromBlock_;
    bool suspended_ = false;
    bool muted_ = false;
    // Set by the device thread: the open device (0 when closed), and the last open failed
    // (plays do not try again until unmuting or openDeviceNow says so).
    std::atomic<std::uint32_t> device_{0};
    std::atomic<bool> failed_{false};
    // Guarded by mutex_: what is asked of the device thread, each request numbered, and the
    // number of the last one it has carried out with that one's error.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool wanted_ = false;
    bool quit_ = false;
    bool ended_ = false;  // the device thread has closed everything and is about to return
    std::uint64_t asked_ = 0;
    std::uint64_t done_ = 0;
    std::string lastError_;
    // Held by the device thread while it opens or closes, and by load to keep the callback out.
    std::mutex deviceMutex_;
    bool subsystem_ = false;  // device thread only
    std::thread thread_;      // last: it starts once everything above is there
};

}  // namespace quillfin::services
