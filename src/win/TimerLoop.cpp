#include "win/TimerLoop.h"

#include <mmsystem.h>

#include <algorithm>
#include <limits>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace quillfin::win {

TimerLoop::TimerLoop(timing::Scheduler& scheduler, HWND window) : scheduler_(scheduler), window_(window)
{
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    highResolution_ = timer_ != nullptr;
    if (!timer_) {
        // Older systems: the default 15.6 ms tick would make the 120 ms game tick stumble.
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        periodRaised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    }
    scheduler_.setDueListener([this](std::optional<timing::TimeMs> due) { arm(due); });
    arm(scheduler_.nextDue());
}

TimerLoop::~TimerLoop()
{
    scheduler_.setDueListener({});
    if (window_)
        KillTimer(window_, kModalTimerId);
    if (timer_)
        CloseHandle(timer_);
    if (periodRaised_)
        timeEndPeriod(1);
}

void TimerLoop::arm(std::optional<timing::TimeMs> due)
{
    armedFor_ = due;
    if (!due) {
        CancelWaitableTimer(timer_);
        if (window_)
            KillTimer(window_, kModalTimerId);
        return;
    }
    const timing::TimeMs wait = std::max<timing::TimeMs>(*due - scheduler_.now(), 0);
    LARGE_INTEGER when;
    when.QuadPart = -wait * 10'000;  // relative, in 100 ns units
    if (when.QuadPart == 0)
        when.QuadPart = -1;
    SetWaitableTimer(timer_, &when, 0, nullptr, nullptr, FALSE);
    if (window_) {
        const UINT ms = static_cast<UINT>(std::clamp<timing::TimeMs>(wait, USER_TIMER_MINIMUM, 0x7fffffff));
        SetTimer(window_, kModalTimerId, ms, nullptr);
    }
}

void TimerLoop::runDue()
{
    const std::optional<timing::TimeMs> due = scheduler_.nextDue();
    const timing::TimeMs now = scheduler_.now();
    if (!due || *due > now)
        return;
    const timing::TimeMs late = now - *due;
    scheduler_.runDue();
    if (lateness_)
        lateness_(late);
    // The plan may be the same as before (a due listener tells only changes): arm again.
    arm(scheduler_.nextDue());
}

void TimerLoop::onModalTimer()
{
    runDue();
}

int TimerLoop::run(const std::function<bool(MSG&)>& isDialogMessage)
{
    for (;;) {
        const DWORD r = MsgWaitForMultipleObjectsEx(1, &timer_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (r == WAIT_OBJECT_0)
            runDue();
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
        runDue();
    }
}

}  // namespace quillfin::win
