// SdlAudio: the three sound channels on SDL's audio device, mixed on its thread by the Mixer.
// Rates in Hz, positions and delays in ms.
#pragma once

#include "policy/Mixer.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace quillfin::services {

using policy::Mixer;

// Sound output on SDL's audio device: three independent channels (0 start, 1 fish, 2 catch),
// each holding one sound in the device's format and mixed in the audio callback by the Mixer.
// The device is opened by the first openSound or play, closed again while idle (suspendIfIdle) or
// muted, reopened by the next play, and closed with this object. All calls come from one thread
// (the GUI thread); play and stop hand their command to the callback without waiting for it.
class SdlAudio {
public:
    static constexpr int kChannelCount = Mixer::kChannelCount;
    // Device format: 16-bit mono at this rate, in blocks short enough to start a play within
    // about 6 ms of the call.
    static constexpr int kRate = 44100;
    static constexpr int kBlockFrames = 256;

    struct SoundOpen {
        bool ok = false;
        long long lengthMs = 0;
        std::string error;
        // The failure was the audio device, not the file.
        bool noDevice = false;
    };

    SdlAudio();
    ~SdlAudio();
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

    // Closes the audio device while nothing sounds and no command is on its way, so that an
    // idle program does not keep an audio thread waking a few hundred times a second; the
    // next play opens it again. True when the device is closed (or was never opened).
    bool suspendIfIdle();
    bool suspended() const { return suspended_; }

    // Muted, the audio device stays closed (it is closed at once if open): sounds are still
    // loaded and checked, plays and stops do nothing. Unmuted, the next play opens the device.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // The volume, out of Mixer::kFullGain, from the next block on; any thread.
    void setGain(int outOf256) { mixer_.setGain(outOf256); }
    int gain() const { return mixer_.gain(); }
    // Unmuted, opens the audio device now rather than at the next play; false, with the
    // reason, when it cannot be opened (the caller decides whether to stay unmuted).
    bool openDeviceNow(std::string& error);
    bool deviceOpen() const { return device_ != 0; }

    // How plays reach the device: the number the callback has taken up on the channel, and the
    // moment (steady clock) the callback that took up the latest one began.
    std::uint64_t playsTakenUp(int channel) const;
    std::chrono::steady_clock::time_point lastTakeUp(int channel) const;

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);
    bool openDevice(std::string& error);

    bool subsystem_ = false;
    std::uint32_t device_ = 0;
    bool suspended_ = false;
    bool muted_ = false;
    Mixer mixer_;
};

}  // namespace quillfin::services
