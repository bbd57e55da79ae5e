// TimerLoop: the message loop, which also runs the device's timers at their due moments.
// Waits on one high-resolution waitable timer (or a 1 ms system timer period where there is
// none) together with the message queue; times are device milliseconds of the scheduler.
#pragma once

#include "face/WakeUpDriver.h"
#include "timing/Scheduler.h"

#include <windows.h>

#include <functional>
#include <optional>

namespace quillfin::win {

class TimerLoop {
public:
    // window receives WM_TIMER stand-ins while a menu or a message box runs its own loop.
    TimerLoop(timing::Scheduler& scheduler, HWND window);
    ~TimerLoop();
    TimerLoop(const TimerLoop&) = delete;
    TimerLoop& operator=(const TimerLoop&) = delete;

    // Runs until WM_QUIT; returns its exit code. isDialogMessage lets the dialogs have their
    // keyboard handling first.
    int run(const std::function<bool(MSG&)>& isDialogMessage);

    // To be called for the window's WM_TIMER with kModalTimerId: inside a modal loop (a menu,
    // a message box) the system timer is what keeps the device going, coarsely.
    void onModalTimer();
    static constexpr UINT_PTR kModalTimerId = 0x51;

    bool highResolution() const { return highResolution_; }
    // What holds the device's time while a game is paused.
    face::WakeUpDriver& wakeUp() { return wakeUp_; }
    // Called after each round of fired timers, with how late (ms) the earliest one was.
    void setLatenessObserver(std::function<void(timing::TimeMs)> observer) { lateness_ = std::move(observer); }

private:
    void arm(std::optional<timing::TimeMs> wait);
    void ran(std::optional<timing::TimeMs> late);

    HWND window_;
    // Before the timer, which sets them as it is made.
    bool highResolution_ = false;
    bool periodRaised_ = false;
    HANDLE timer_ = nullptr;
    std::function<void(timing::TimeMs)> lateness_;
    // Last: it arms the timers above as soon as it is made.
    face::WakeUpDriver wakeUp_;
};

}  // namespace quillfin::win
