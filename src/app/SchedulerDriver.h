// SchedulerDriver: the Qt event loop's single-shot wake-up for the device's timers, armed as the
// shared face::WakeUpDriver asks (waits in ms on the scheduler's clock).
#pragma once

#include "app/DueTimer.h"
#include "face/WakeUpDriver.h"
#include "timing/Scheduler.h"

#include <optional>

namespace quillfin::app {

// One precise single-shot wake-up at the scheduler's next due moment, on the scheduler's own
// clock (to the microsecond where that is the machine's steady clock). Between events nothing
// runs.
class SchedulerDriver {
public:
    explicit SchedulerDriver(timing::Scheduler& scheduler);
    SchedulerDriver(const SchedulerDriver&) = delete;
    SchedulerDriver& operator=(const SchedulerDriver&) = delete;

    // Whether a wake-up is pending, and for which device-time moment.
    std::optional<timing::TimeMs> armedFor() const { return wakeUp_.armedFor(); }
    // The wake-up itself, which a paused game holds.
    face::WakeUpDriver& wakeUp() { return wakeUp_; }

private:
    timing::Scheduler& scheduler_;
    DueTimer timer_;
    // After the timer: it arms the timer as soon as it is made, and lets go of it first.
    face::WakeUpDriver wakeUp_;
};

}  // namespace quillfin::app
