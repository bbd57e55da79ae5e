// VirtualTime: a manual clock and the scheduler it drives, for tests and headless runs.
// Time is in milliseconds on the clock; advancing fires every event at its own due moment (device
// time, which stands while the scheduler is held).
#pragma once

#include "timing/Clock.h"
#include "timing/Scheduler.h"

namespace quillfin::timing {

class VirtualTime {
public:
    VirtualTime() = default;
    // Starts at device time start rather than 0: a run that goes on from a saved device.
    explicit VirtualTime(TimeMs start) { clock_.set(start); }

    Scheduler& scheduler() { return scheduler_; }
    const Clock& clock() const { return clock_; }
    TimeMs now() const { return clock_.now(); }

    // Moves time forward by ms, firing each due event with the clock set to its due moment.
    // Returns the number of events fired.
    long long advance(TimeMs ms) { return runUntil(clock_.now() + ms); }

    long long runUntil(TimeMs target)
    {
        long long fired = 0;
        // A held scheduler (a paused game) fires nothing, however far the clock goes.
        while (!scheduler_.held()) {
            const auto next = scheduler_.nextDue();
            // Due moments are device time, which lags the clock by the time held so far.
            const TimeMs lag = clock_.now() - scheduler_.now();
            if (!next || *next + lag > target)
                break;
            if (*next + lag > clock_.now())
                clock_.set(*next + lag);
            fired += scheduler_.runDue();
        }
        clock_.set(target);
        return fired;
    }

private:
    ManualClock clock_;
    Scheduler scheduler_{clock_};
};

}  // namespace quillfin::timing
