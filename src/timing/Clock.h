// Clock: where device time comes from. The scheduler never reads a system clock itself.
// Time is in milliseconds of device time, 64-bit, starting wherever the clock likes.
#pragma once

#include <cstdint>
#include <optional>

namespace quillfin::timing {

using TimeMs = std::int64_t;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeMs now() const = 0;
    // The moment now() first reads t, on std::chrono::steady_clock (nanoseconds since its
    // epoch), for a waiter that can sleep finer than a millisecond; nothing for a clock that
    // does not follow the machine's.
    virtual std::optional<std::int64_t> steadyNsAt(TimeMs) const { return std::nullopt; }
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
    std::optional<std::int64_t> steadyNsAt(TimeMs t) const override;

private:
    std::int64_t originNs_;
};

}  // namespace quillfin::timing
