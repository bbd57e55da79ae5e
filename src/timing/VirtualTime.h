// VirtualTime: a manual clock and the scheduler it drives, for tests and headless runs.
// Time is in milliseconds of device time; advancing fires every event at its own due moment.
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
        for (;;) {
            const auto next = scheduler_.nextDue();
            if (!next || *next > target)
                break;
            if (*next > clock_.now())
                clock_.set(*next);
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
