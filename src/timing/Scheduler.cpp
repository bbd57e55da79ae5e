#include "timing/Scheduler.h"

#include <algorithm>

namespace quillfin::timing {

void Scheduler::hold()
{
    if (held_)
        return;
    heldAt_ = now();
    held_ = true;
}

void Scheduler::release()
{
    if (!held_)
        return;
    heldMs_ = clock_.now() - heldAt_;
    held_ = false;
    // The plan is the same in device time; the waiter is told it afresh, its wait having been
    // dropped while held.
    toldDue_.reset();
    planChanged();
}

int Scheduler::runDue()
{
    const TimeMs now = this->now();
    int fired = 0;
    running_ = true;
    for (;;) {
        Timer* next = nullptr;
        for (Timer* t : timers_) {
            if (t->armed() && t->due_ <= now && (next == nullptr || t->due_ < next->due_))
                next = t;
        }
        if (next == nullptr)
            break;
        next->fire(now);
        ++fired;
    }
    running_ = false;
    planChanged();
    return fired;
}

void Scheduler::setDueListener(DueListener listener)
{
    dueListener_ = std::move(listener);
    toldDue_ = nextDue();
    if (dueListener_)
        dueListener_(toldDue_);
}

void Scheduler::planChanged()
{
    if (!dueListener_ || running_)
        return;
    const std::optional<TimeMs> due = nextDue();
    if (due == toldDue_)
        return;
    // Stored before the call, so a listener that changes a timer is compared with the new moment.
    toldDue_ = due;
    dueListener_(due);
}

std::optional<TimeMs> Scheduler::nextDue() const
{
    std::optional<TimeMs> best;
    for (const Timer* t : timers_) {
        if (t->armed() && (!best || t->due_ < *best))
            best = t->due_;
    }
    return best;
}

void Scheduler::detach(Timer* timer)
{
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
    planChanged();
}

Timer::Timer(Scheduler& scheduler, int intervalMs, Handler onTimer)
    : scheduler_(scheduler),
      onTimer_(std::move(onTimer)),
      interval_(intervalMs)
{
    scheduler_.attach(this);
}

Timer::~Timer()
{
    scheduler_.detach(this);
}

void Timer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled_)
        restart();
    scheduler_.planChanged();
}

void Timer::SetInterval(int intervalMs)
{
    if (intervalMs == interval_)
        return;
    interval_ = intervalMs;
    if (enabled_)
        restart();
    scheduler_.planChanged();
}

void Timer::restore(bool enabled, int intervalMs, TimeMs due)
{
    enabled_ = enabled;
    interval_ = intervalMs;
    due_ = enabled ? due : 0;
    scheduler_.planChanged();
}

void Timer::restart()
{
    due_ = scheduler_.now() + interval_;
}

void Timer::fire(TimeMs now)
{
    // Schedule the following event before the handler runs, so that a handler that touches
    // its own timer overrides this. A late event keeps the timer's phase but skips the
    // periods already missed: window-system timer messages do not pile up.
    due_ += interval_;
    // With due_ 100, interval 50 and now 260, due_ is 150 here and moves by (110 / 50 + 1) * 50 =
    // 150 to 300. The division is safe from zero because runDue() fires armed timers only.
    if (due_ <= now)
        due_ += ((now - due_) / interval_ + 1) * interval_;
    if (onTimer_)
        onTimer_();
}

}  // namespace quillfin::timing
