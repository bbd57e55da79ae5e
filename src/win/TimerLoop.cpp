/*
 * Sleeps until the scheduler's next due moment or a window message, then serves both on the one
 * thread. The wake-up driver calls arm with the wait it wants, and run goes back to the driver
 * when the timer fires and after messages have been handled. A window timer armed alongside covers
 * modal loops, where run does not get control.
 */
#include "win/TimerLoop.h"

#include <mmsystem.h>

#include <algorithm>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace quillfin::win {

namespace {

HANDLE waitableTimer(bool& highResolution, bool& periodRaised)
{
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    highResolution = timer != nullptr;
    if (!timer) {
        // Older systems: the default 15.6 ms tick would make the 120 ms game tick stumble.
        timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        // Remembered only on success, because the destructor must match a granted period with one
        // timeEndPeriod.
        periodRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
    }
    return timer;
}

}  // namespace

TimerLoop::TimerLoop(timing::Scheduler& scheduler, HWND window)
    : window_(window),
      timer_(waitableTimer(highResolution_, periodRaised_)),
      wakeUp_(scheduler, [this](std::optional<timing::TimeMs> wait) { arm(wait); })
{}

TimerLoop::~TimerLoop()
{
    if (window_)
        KillTimer(window_, kModalTimerId);
    if (timer_)
        CloseHandle(timer_);
    if (periodRaised_)
        timeEndPeriod(1);
}

void TimerLoop::arm(std::optional<timing::TimeMs> wait)
{
    if (!wait) {
        CancelWaitableTimer(timer_);
        if (window_)
            KillTimer(window_, kModalTimerId);
        return;
    }
    LARGE_INTEGER when;
    when.QuadPart = -*wait * 10'000;  // relative, in 100 ns units
    // A wait of 120 ms becomes -1,200,000; zero would be read as an absolute time, so the shortest
    // relative wait is used instead.
    if (when.QuadPart == 0)
        when.QuadPart = -1;
    SetWaitableTimer(timer_, &when, 0, nullptr, nullptr, FALSE);
    if (window_) {
        // Waits below the system's minimum are raised to it; reusing the id replaces the timer set
        // before.
        const UINT ms = static_cast<UINT>(std::max<timing::TimeMs>(*wait, USER_TIMER_MINIMUM));
        SetTimer(window_, kModalTimerId, ms, nullptr);
    }
}

void TimerLoop::ran(std::optional<timing::TimeMs> late)
{
    if (late && lateness_)
        lateness_(*late);
}

void TimerLoop::onModalTimer()
{
    ran(wakeUp_.runIfDue());
}

int TimerLoop::run(const std::function<bool(MSG&)>& isDialogMessage)
{
    for (;;) {
        // MWMO_INPUTAVAILABLE also wakes for messages already seen but still queued; without it
        // they could lie there until new input came.
        const DWORD r = MsgWaitForMultipleObjectsEx(1, &timer_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (r == WAIT_OBJECT_0)
            ran(wakeUp_.wake());
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return static_cast<int>(msg.wParam);
            if (isDialogMessage && isDialogMessage(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // A timer due while messages were handled goes first in the next round.
        ran(wakeUp_.runIfDue());
    }
}

}  // namespace quillfin::win
