/*
 * Derives the time of day from a base plus device time; without a fixed start, beginFrame() must
 * set that base before now() is called.
 */
#include "libretro/FrameTimeOfDay.h"

namespace quillfin::libretro {

void FrameTimeOfDay::beginFrame(std::uint64_t frame)
{
    frameStart_ = clock_.now();
    if (fixedStart_)
        return;
    Read& slot = reads_[frame % reads_.size()];
    // Frames 5 and 1029 share a slot, so the stored number decides whether its reading is reused.
    if (slot.frame != frame)
        slot = Read{frame, source_.now().msOfDay()};
    frameMsOfDay_ = slot.msOfDay;
}

timing::LocalTime FrameTimeOfDay::now() const
{
    const std::int64_t base = fixedStart_ ? *fixedStart_ : frameMsOfDay_ - frameStart_;
    std::int64_t ms = (base + clock_.now()) % kDayMs;
    // The remainder keeps its sign: -1 becomes 23:59:59.999.
    if (ms < 0)
        ms += kDayMs;
    timing::LocalTime t;
    t.millisecond = static_cast<int>(ms % 1000);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.minute = static_cast<int>(ms / 60'000 % 60);
    t.hour = static_cast<int>(ms / 3'600'000);
    return t;
}

}  // namespace quillfin::libretro
