/*
 * Counts whole milliseconds from the clock's construction and maps such a count back to
 * steady-clock nanoseconds through the same origin.
 */
#include "timing/Clock.h"

#include <chrono>

namespace quillfin::timing {

namespace {
std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SteadyClock::SteadyClock() : originNs_(steadyNs()) {}

TimeMs SteadyClock::now() const
{
    return (steadyNs() - originNs_) / 1'000'000;
}

std::optional<std::int64_t> SteadyClock::steadyNsAt(TimeMs t) const
{
    // now() truncates, so it first reads 5 at exactly originNs_ + 5'000'000.
    return originNs_ + t * 1'000'000;
}

}  // namespace quillfin::timing
