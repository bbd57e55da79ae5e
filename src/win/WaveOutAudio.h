// WaveOutAudio: the three sound channels mixed by policy::Mixer into one waveOut stream of
// 16-bit mono at kRate Hz, kBuffers blocks of kBlockFrames frames in turn, fed by a thread.
#pragma once

#include "policy/Mixer.h"

#include <windows.h>
// The wave-audio declarations need windows.h before them.
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace quillfin::win {

// play and stop come from the GUI thread and never wait: the Mixer takes them up at the start
// of the next block it mixes. A play is heard about kBuffers blocks after its call at most.
class WaveOutAudio {
public:
    static constexpr int kRate = 44100;
    static constexpr int kBlockFrames = 441;  // 10 ms
    static constexpr int kBuffers = 3;

    WaveOutAudio() = default;
    ~WaveOutAudio();
    WaveOutAudio(const WaveOutAudio&) = delete;
    WaveOutAudio& operator=(const WaveOutAudio&) = delete;

    // Opens the default wave-audio device and starts the stream (silence until a play); the
    // reason when no device takes the format.
    bool open(std::string* error);
    bool isOpen() const { return device_ != nullptr; }
    // Whether the default device would take the stream's format, without opening it: the
    // reason when it would not (no device at all, say).
    static bool query(std::string* error);
    void close();

    // Gives the channel its sound; only while the stream is closed or before the first play.
    void load(int channel, std::vector<std::int16_t> samples) { mixer_.load(channel, std::move(samples)); }
    void play(int channel, std::size_t fromFrame) { mixer_.play(channel, fromFrame); }
    void stop(int channel) { mixer_.stop(channel); }
    // The volume, out of 256 (policy::Mixer::kFullGain); taken up by the next block mixed.
    void setGain(int outOf256) { mixer_.setGain(outOf256); }

    const policy::Mixer& mixer() const { return mixer_; }
    // Blocks handed to the device since the stream was opened.
    std::uint64_t blocksWritten() const { return blocksWritten_.load(); }

private:
    void feed();
    void submit(WAVEHDR& header);

    policy::Mixer mixer_;
    HWAVEOUT device_ = nullptr;
    HANDLE blockDone_ = nullptr;
    std::array<WAVEHDR, kBuffers> headers_{};
    std::array<std::vector<std::int16_t>, kBuffers> blocks_;
    std::thread feeder_;
    std::atomic<bool> running_{false};
    std::atomic<std::uint64_t> blocksWritten_{0};
};

}  // namespace quillfin::win
