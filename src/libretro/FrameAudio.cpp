#include "libretro/FrameAudio.h"

namespace quillfin::libretro {

namespace {

std::uint64_t sampleAt(std::int64_t ms)
{
    return ms <= 0 ? 0 : static_cast<std::uint64_t>(ms) * FrameAudio::kSamplesPerMs;
}

}  // namespace

void FrameAudio::load(int channel, std::vector<std::int16_t> samples)
{
    mixer_.load(channel, std::move(samples));
}

void FrameAudio::beginFrame(std::int64_t ms)
{
    mixedUpTo_ = sampleAt(ms);
    frame_.clear();
}

void FrameAudio::mixUpTo(std::int64_t ms)
{
    const std::uint64_t target = sampleAt(ms);
    if (target <= mixedUpTo_)
        return;
    const std::size_t count = static_cast<std::size_t>(target - mixedUpTo_);
    const std::size_t at = frame_.size();
    frame_.resize(at + count);
    mixer_.mix(frame_.data() + at, static_cast<int>(count));
    mixedUpTo_ = target;
}

void FrameAudio::play(int channel, std::int64_t fromMs, std::int64_t nowMs)
{
    // What sounded before this moment is mixed first, so that the play is taken up by the
    // next block at exactly its own sample.
    mixUpTo(nowMs);
    const std::uint64_t from = sampleAt(fromMs);
    mixer_.play(channel, static_cast<std::size_t>(from));
    channels_[static_cast<std::size_t>(channel)] = Channel{true, from, mixedUpTo_};
}

void FrameAudio::stop(int channel, std::int64_t nowMs)
{
    mixUpTo(nowMs);
    mixer_.stop(channel);
    channels_[static_cast<std::size_t>(channel)] = Channel{};
}

const std::vector<std::int16_t>& FrameAudio::endFrame(std::int64_t ms)
{
    mixUpTo(ms);
    return frame_;
}

std::array<FrameAudio::Channel, policy::Mixer::kChannelCount> FrameAudio::channels(std::uint64_t at) const
{
    std::array<Channel, policy::Mixer::kChannelCount> out = channels_;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A sound that has run to its end is silent for good; only one still sounding counts.
        if (out[i].active && out[i].fromSample + (at - out[i].startedAt) >= mixer_.length(static_cast<int>(i)))
            out[i] = Channel{};
    }
    return out;
}

void FrameAudio::restore(const std::array<Channel, policy::Mixer::kChannelCount>& channels, std::uint64_t at)
{
    mixer_.reset();
    channels_ = channels;
    mixedUpTo_ = at;
    frame_.clear();
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.active && c.startedAt <= at)
            mixer_.play(static_cast<int>(i), static_cast<std::size_t>(c.fromSample + (at - c.startedAt)));
        else
            channels_[i] = Channel{};
    }
}

}  // namespace quillfin::libretro
