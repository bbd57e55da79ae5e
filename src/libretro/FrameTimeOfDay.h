// FrameTimeOfDay: the time of day as one of a frame's inputs. It is read once when a frame
// begins and moves on with device time inside the frame, so each timer of the frame sees the
// moment it is due. A frame run again (rewind, run-ahead) finds the time its first run read,
// so it comes out the same. Times are milliseconds: device time from the clock, the time of
// day as milliseconds since local midnight. One thread: the frontend's.
#pragma once

#include "timing/Clock.h"
#include "timing/TimeOfDay.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quillfin::libretro {

class FrameTimeOfDay final : public timing::TimeOfDay {
public:
    static constexpr std::int64_t kDayMs = 86'400'000;

    FrameTimeOfDay(const timing::Clock& clock, const timing::TimeOfDay& source) : clock_(clock), source_(source) {}

    // A run that reproduces itself: the time of day is this at device time 0 and moves with
    // device time alone, never read from the machine.
    void startAt(std::int64_t msOfDay) { fixedStart_ = msOfDay; }

    // Frame number frame begins at the clock's present moment.
    void beginFrame(std::uint64_t frame);

    timing::LocalTime now() const override;

private:
    struct Read {
        std::uint64_t frame = ~std::uint64_t{0};
        std::int64_t msOfDay = 0;
    };

    const timing::Clock& clock_;
    const timing::TimeOfDay& source_;
    std::optional<std::int64_t> fixedStart_;
    std::int64_t frameMsOfDay_ = 0;
    timing::TimeMs frameStart_ = 0;
    // The reads of the latest frames, by frame number: further back than rewinds and
    // run-aheads go in a few seconds.
    std::array<Read, 1024> reads_{};
};

}  // namespace quillfin::libretro
