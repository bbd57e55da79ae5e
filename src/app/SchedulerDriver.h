// SchedulerDriver: the Qt event loop's single-shot wake-up at the scheduler's next due moment
// (device time in ms, on the scheduler's own clock).
#pragma once

#include "app/DueTimer.h"
#include "timing/Scheduler.h"

#include <optional>

namespace quillfin::app {

// Lets the Qt event loop drive the device's timers: one precise single-shot wake-up at the
// scheduler's next due moment, on the scheduler's own clock (to the microsecond where that is
// the machine's steady clock), re-armed whenever the scheduler says that moment changed.
// Between events nothing runs.
class SchedulerDriver {
public:
    explicit SchedulerDriver(timing::Scheduler& scheduler);
    ~SchedulerDriver();
    SchedulerDriver(const SchedulerDriver&) = delete;
    SchedulerDriver& operator=(const SchedulerDriver&) = delete;

    // Whether a wake-up is pending, and for which device-time moment.
    std::optional<timing::TimeMs> armedFor() const { return armedFor_; }

private:
    void arm(std::optional<timing::TimeMs> due);
    void wake();

    timing::Scheduler& scheduler_;
    DueTimer timer_;
    std::optional<timing::TimeMs> armedFor_;
};

}  // namespace quillfin::app
