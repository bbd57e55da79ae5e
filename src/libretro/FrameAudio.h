// FrameAudio: the three sounds mixed by the shared mixer into each frame's samples, each play
// and stop taking effect at the device millisecond it was asked for. Samples are 16-bit mono
// at kRate Hz; device time is milliseconds, sample n of the run lies at n / 48 ms. One thread:
// the frontend's, which mixes between frames, so the mixer never runs beside a command.
#pragma once

#include "policy/Mixer.h"

#include <cstdint>
#include <vector>

namespace quillfin::libretro {

class FrameAudio {
public:
    static constexpr int kRate = 48'000;
    static constexpr int kSamplesPerMs = kRate / 1000;

    void load(int channel, std::vector<std::int16_t> samples);
    std::size_t length(int channel) const { return mixer_.length(channel); }

    // A frame starts at device time ms: its samples begin there.
    void beginFrame(std::int64_t ms);
    void play(int channel, std::int64_t fromMs, std::int64_t nowMs);
    void stop(int channel, std::int64_t nowMs);
    // The frame ends at ms; its samples, mixed to that moment.
    const std::vector<std::int16_t>& endFrame(std::int64_t ms);

private:
    void mixUpTo(std::int64_t ms);

    policy::Mixer mixer_;
    std::uint64_t mixedUpTo_ = 0;  // the run's next sample to mix
    std::vector<std::int16_t> frame_;
};

}  // namespace quillfin::libretro
