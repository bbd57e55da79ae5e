// Scheduler and Timer: the window-timer behaviour the device relies on, in device time.
// Time is in milliseconds of device time, read from the injected Clock; a timer event that
// comes late fires once (no catch-up burst), and timers due at one moment fire in creation order.
#pragma once

#include "timing/Clock.h"

#include <functional>
#include <optional>
#include <vector>

namespace quillfin::timing {

class Timer;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Device time: the clock's, less every moment the device was held.
    TimeMs now() const { return held_ ? heldAt_ : clock_.now() - heldMs_; }
    // Where the moment t lies on the machine's steady clock, when the clock follows it.
    std::optional<std::int64_t> steadyNsAt(TimeMs t) const { return clock_.steadyNsAt(t + heldMs_); }

    // Device time stops (a paused game): now() stays where it is until release(), and from then
    // on goes on from there, so no time is skipped and nothing falls due meanwhile. Holding a
    // held scheduler or releasing a running one changes nothing.
    void hold();
    void release();
    bool held() const { return held_; }

    // Fires every timer whose event is due at the clock's present time, each at most once,
    // earliest first. Handlers may enable, disable or reprogram any timer meanwhile.
    // Returns the number of events fired.
    int runDue();

    // The earliest moment a timer is due, or nothing when every timer is off.
    std::optional<TimeMs> nextDue() const;

    // Told the new nextDue() whenever it changes, so whoever waits on the scheduler's behalf
    // can re-arm its one wake-up. Inside runDue() the changes are gathered and told once, at
    // its end. One listener; an empty function removes it.
    using DueListener = std::function<void(std::optional<TimeMs>)>;
    void setDueListener(DueListener listener);

private:
    friend class Timer;
    void attach(Timer* timer) { timers_.push_back(timer); }
    void detach(Timer* timer);
    void planChanged();

    const Clock& clock_;
    std::vector<Timer*> timers_;  // creation order: the tie-break for timers due together
    DueListener dueListener_;
    std::optional<TimeMs> toldDue_;
    bool running_ = false;
    bool held_ = false;
    TimeMs heldAt_ = 0;  // device time when held
    TimeMs heldMs_ = 0;  // clock time spent held, all holds together
};

// A window timer: disabled at creation; Enabled and Interval as properties.
// Setting either to the value it already has changes nothing; any other value restarts the
// period from now, so the next event comes one full interval later.
class Timer {
public:
    using Handler = std::function<void()>;

    Timer(Scheduler& scheduler, int intervalMs, Handler onTimer = {});
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void OnTimer(Handler handler) { onTimer_ = std::move(handler); }

    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    void SetInterval(int intervalMs);

    // When the next event is due; meaningful only while armed().
    TimeMs due() const { return due_; }
    // Enabled with a positive interval: only then do events come.
    bool armed() const { return enabled_ && interval_ > 0; }

    // Puts back a timer saved earlier: enabled, interval and the moment of its next event,
    // exactly, with no restart of its period (due is read only when enabled).
    void restore(bool enabled, int intervalMs, TimeMs due);

private:
    friend class Scheduler;
    void restart();
    void fire(TimeMs now);

    Scheduler& scheduler_;
    Handler onTimer_;
    bool enabled_ = false;
    int interval_;
    TimeMs due_ = 0;
};

}  // namespace quillfin::timing
