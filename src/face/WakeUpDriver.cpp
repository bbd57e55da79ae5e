#include "face/WakeUpDriver.h"

#include <algorithm>

namespace quillfin::face {

WakeUpDriver::WakeUpDriver(timing::Scheduler& scheduler, Arm arm) : scheduler_(scheduler), arm_(std::move(arm))
{
    scheduler_.setDueListener([this](std::optional<timing::TimeMs> due) { this->arm(due); });
}

WakeUpDriver::~WakeUpDriver()
{
    scheduler_.setDueListener({});
}

void WakeUpDriver::arm(std::optional<timing::TimeMs> due)
{
    // Paused, the timer stays stopped whatever the plan; resume() arms it for the plan then.
    if (stopped_ || paused_)
        return;
    if (!due) {
        // Also after a wake: a platform's stand-in timer may repeat until it is stopped.
        armedFor_.reset();
        arm_(std::nullopt);
        return;
    }
    // The timer already waits for that moment: arming it again would only cost a call.
    if (armedFor_ == due)
        return;
    armedFor_ = due;
    arm_(std::clamp<timing::TimeMs>(*due - scheduler_.now(), 0, kLongestWait));
}

std::optional<timing::TimeMs> WakeUpDriver::wake()
{
    // A platform's timer that was already on its way when the game paused.
    if (stopped_ || paused_)
        return std::nullopt;
    // The timer has gone off: whatever the plan, it must be armed anew.
    armedFor_.reset();
    const std::optional<timing::TimeMs> due = scheduler_.nextDue();
    const timing::TimeMs now = scheduler_.now();
    std::optional<timing::TimeMs> late;
    if (due && *due <= now) {
        late = now - *due;
        // The scheduler fires each timer once however late, the missed periods skipped.
        scheduler_.runDue();
    }
    // The scheduler tells only changes of its plan, and an early wake changed nothing.
    arm(scheduler_.nextDue());
    return late;
}

std::optional<timing::TimeMs> WakeUpDriver::runIfDue()
{
    const std::optional<timing::TimeMs> due = scheduler_.nextDue();
    if (stopped_ || paused_ || !due || *due > scheduler_.now())
        return std::nullopt;
    return wake();
}

void WakeUpDriver::pause()
{
    if (stopped_ || paused_)
        return;
    scheduler_.hold();
    paused_ = true;
    armedFor_.reset();
    arm_(std::nullopt);
}

void WakeUpDriver::resume()
{
    if (stopped_ || !paused_)
        return;
    paused_ = false;
    // Released, the scheduler tells its plan afresh and arm() sets the timer for it.
    armedFor_.reset();
    scheduler_.release();
    if (!armedFor_)
        arm(scheduler_.nextDue());
}

void WakeUpDriver::stop()
{
    if (stopped_)
        return;
    armedFor_.reset();
    arm_(std::nullopt);
    stopped_ = true;
}

}  // namespace quillfin::face
