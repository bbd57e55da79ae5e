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
}

void FrameAudio::stop(int channel, std::int64_t nowMs)
{
    mixUpTo(nowMs);
    mixer_.stop(channel);
}

const std::vector<std::int16_t>& FrameAudio::endFrame(std::int64_t ms)
{
    mixUpTo(ms);
    return frame_;
}

}  // namespace quillfin::libretro
