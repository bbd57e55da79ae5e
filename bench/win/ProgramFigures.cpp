/*
 * Keeps running totals from the callbacks of one program run and prints them as text. The two
 * file-time helpers supply process age and processor time; finished copies the host's figures, so
 * write needs only stored members and must come last.
 */
#include "ProgramFigures.h"

#include <windows.h>

#include <algorithm>
#include <fstream>

namespace quillfin::bench {

namespace {

long long value(const FILETIME& t)
{
    // Widened before the shift, as a 32-bit DWORD cannot be shifted by 32: high 1, low 5 gives
    // 4294967301.
    return static_cast<long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}

// The processor time the process has used, user and kernel, in microseconds.
long long cpuTimeUs()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    // FILETIME counts 100 ns units, so ten make a microsecond.
    return (value(kernel) + value(user)) / 10;
}

// Microseconds since the process was created.
long long sinceProcessStartUs()
{
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    return (value(now) - value(created)) / 10;
}

}  // namespace

void ProgramFigures::firstFrame()
{
    startToFirstFrameUs_ = sinceProcessStartUs();
}

void ProgramFigures::timerRan(timing::TimeMs late)
{
    ++ticks_;
    lateSumMs_ += late;
    lateMaxMs_ = std::max<long long>(lateMaxMs_, late);
}

void ProgramFigures::finished(const win::WinHost& host)
{
    playLatencyUs_ = host.lastPlayLatencyUs();
    cpuUs_ = cpuTimeUs();
    startPlays_ = host.playsTakenUp(game::Sound::Start);
}

void ProgramFigures::write(const std::wstring& path) const
{
    std::ofstream out(path.c_str());
    // Scaled to microseconds before dividing to keep the fraction: 7 ms over 2 ticks gives 3500;
    // no ticks gives 0.
    out << "start_to_first_frame_us " << startToFirstFrameUs_ << "\n"
        << "timer_events " << ticks_ << "\n"
        << "timer_late_mean_us " << (ticks_ ? lateSumMs_ * 1000 / ticks_ : 0) << "\n"
        << "timer_late_max_ms " << lateMaxMs_ << "\n"
        << "play_latency_us " << playLatencyUs_ << "\n"
        << "cpu_us " << cpuUs_ << "\n"
        << "start_plays_taken_up " << startPlays_ << "\n";
}

}  // namespace quillfin::bench
