// The program clock's moments on the machine's steady clock: a waiter that sleeps to the moment
// it is given finds the clock showing that millisecond, and not before.
#include "timing/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using quillfin::timing::SteadyClock;
using quillfin::timing::TimeMs;

std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST(SteadyClock, EachMillisecondBeginsAtTheMomentItNames)
{
    const SteadyClock clock;
    for (int i = 0; i < 20; ++i) {
        const std::int64_t before = steadyNs();
        const TimeMs shown = clock.now();
        const std::int64_t after = steadyNs();
        ASSERT_TRUE(clock.steadyNsAt(shown).has_value());
        // The millisecond shown began before it was read and ends after the read began.
        EXPECT_LE(*clock.steadyNsAt(shown), after);
        EXPECT_GT(*clock.steadyNsAt(shown + 1), before);
        EXPECT_EQ(*clock.steadyNsAt(shown + 1) - *clock.steadyNsAt(shown), 1'000'000);

        // Waits on the steady clock itself: a platform's sleep may end a little early (MinGW's
        // counts whole milliseconds), and the mapping, not the sleep, is under test here.
        const std::int64_t due = *clock.steadyNsAt(shown + 1);
        while (steadyNs() < due)
            std::this_thread::yield();
        EXPECT_GE(clock.now(), shown + 1) << "at the named moment, the clock still showed the millisecond before";
    }
}

}  // namespace
