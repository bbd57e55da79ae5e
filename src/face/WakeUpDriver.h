// WakeUpDriver: how a frontend's one single-shot timer keeps the device's timers going, written
// once for every event loop. Times are device milliseconds on the scheduler's own clock.
#pragma once

#include "timing/Scheduler.h"

#include <functional>
#include <optional>

namespace quillfin::face {

// The platform only arms its timer for the wait it is given and calls wake() when it goes off;
// the rules are here. Nothing runs between the device's events. However late a wake comes (a
// busy machine, a stopped process, a hidden page, a machine back from sleep), each timer fires
// once and keeps its phase: there is no burst of the events missed. An early wake (clocks count
// whole milliseconds) fires nothing and arms for the rest.
class WakeUpDriver {
public:
    // Arm the timer to go off this many ms from now (0 to kLongestWait), or stop it (nothing).
    // Each call replaces the one before.
    using Arm = std::function<void(std::optional<timing::TimeMs> waitMs)>;

    // The longest wait asked for at once, which every platform's timer takes (2^31 - 1 ms): a
    // longer one would overflow some and fire at once. A wake at the end of it waits on.
    static constexpr timing::TimeMs kLongestWait = 0x7fff'ffff;

    // Listens to the scheduler from now on (one listener: this one) and arms for its plan.
    WakeUpDriver(timing::Scheduler& scheduler, Arm arm);
    ~WakeUpDriver();
    WakeUpDriver(const WakeUpDriver&) = delete;
    WakeUpDriver& operator=(const WakeUpDriver&) = delete;

    // The timer went off, or the platform hands back time it held the timer up (a page shown
    // again): runs what is due now, then arms again. Returns how late (ms) the earliest event
    // due ran, or nothing when none was due.
    std::optional<timing::TimeMs> wake();
    // Runs what is due, if anything is, and leaves the timer as it is otherwise: for a loop that
    // looks between its other work.
    std::optional<timing::TimeMs> runIfDue();
    // The program has ended: the timer stops, and nothing runs or arms any more.
    void stop();

    // A paused game: device time stops (the scheduler is held), the timer is stopped and no
    // wake runs anything. resume() goes on from the same device moment, nothing skipped and
    // nothing due at once that was not due at the pause. Each is a no-op when already so.
    void pause();
    void resume();
    bool paused() const { return paused_; }

    // The device-time moment the timer is armed for, if it is.
    std::optional<timing::TimeMs> armedFor() const { return armedFor_; }

private:
    void arm(std::optional<timing::TimeMs> due);

    timing::Scheduler& scheduler_;
    Arm arm_;
    std::optional<timing::TimeMs> armedFor_;
    bool stopped_ = false;
    bool paused_ = false;
};

}  // namespace quillfin::face
