/*
 * Turns performance counter ticks since construction into milliseconds or microseconds, rounding
 * down.
 */
#include "win/QpcClock.h"

#include <windows.h>

namespace quillfin::win {

namespace {
std::int64_t counter()
{
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
}
}  // namespace

QpcClock::QpcClock()
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    frequency_ = f.QuadPart;
    origin_ = counter();
}

timing::TimeMs QpcClock::now() const
{
    // At 10,000,000 ticks a second, 25,000,123 ticks give 2 * 1000 from the whole seconds and 500
    // from the remaining 5,000,123: 2500 ms.
    const std::int64_t ticks = counter() - origin_;
    // Split so that a long run cannot overflow the multiplication.
    return ticks / frequency_ * 1000 + ticks % frequency_ * 1000 / frequency_;
}

std::int64_t QpcClock::nowUs() const
{
    const std::int64_t ticks = counter() - origin_;
    return ticks / frequency_ * 1'000'000 + ticks % frequency_ * 1'000'000 / frequency_;
}

}  // namespace quillfin::win
