#include "app/SchedulerDriver.h"

#include <algorithm>
#include <limits>

namespace quillfin::app {

SchedulerDriver::SchedulerDriver(timing::Scheduler& scheduler) : scheduler_(scheduler), timer_([this] { wake(); })
{
    scheduler_.setDueListener([this](std::optional<timing::TimeMs> due) { arm(due); });
}

SchedulerDriver::~SchedulerDriver()
{
    scheduler_.setDueListener({});
}

void SchedulerDriver::arm(std::optional<timing::TimeMs> due)
{
    if (!due) {
        timer_.stop();
        armedFor_.reset();
        return;
    }
    if (armedFor_ == due && timer_.isActive())
        return;
    const timing::TimeMs wait = std::clamp<timing::TimeMs>(*due - scheduler_.now(), 0, std::numeric_limits<int>::max());
    // Counted from now() in whole milliseconds, the wait would end up to a millisecond late.
    timer_.start(static_cast<int>(wait), scheduler_.steadyNsAt(*due));
    armedFor_ = due;
}

void SchedulerDriver::wake()
{
    armedFor_.reset();
    // An early wake (the clock counts whole milliseconds) fires nothing and simply re-arms:
    // the plan has not changed, so the scheduler has nothing to tell.
    scheduler_.runDue();
    arm(scheduler_.nextDue());
}

}  // namespace quillfin::app
