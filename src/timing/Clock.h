// Clock: where device time comes from. The scheduler never reads a system clock itself.
// Time is in milliseconds of device time, 64-bit, starting wherever the clock likes.
#pragma once

#include <cstdint>

namespace quillfin::timing {

using TimeMs = std::int64_t;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeMs now() const = 0;
};

// Test clock: time only moves when a test moves it.
class ManualClock final : public Clock {
public:
    TimeMs now() const override { return now_; }
    void set(TimeMs t) { now_ = t; }

private:
    TimeMs now_ = 0;
};

// Program clock: the monotonic clock of the machine, in milliseconds since it was made.
class SteadyClock final : public Clock {
public:
    SteadyClock();
    TimeMs now() const override;

private:
    std::int64_t originNs_;
};

}  // namespace quillfin::timing
