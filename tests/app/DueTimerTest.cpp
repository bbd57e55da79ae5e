// The event loop's wake-up at a moment of the steady clock: never before it, once, and not at
// all once stopped or moved.
#include "app/DueTimer.h"
#include "EventLoopWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using quillfin::app::DueTimer;
using quillfin::app::testing::runEventsUntil;

std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Wakes {
    std::vector<std::int64_t> at;
    DueTimer timer{[this] { at.push_back(steadyNs()); }};
};

TEST(DueTimer, WakesOnceAndNeverBeforeItsMoment)
{
    Wakes wakes;
    // Half a millisecond past a whole one: a wait rounded down to milliseconds would come early.
    const std::int64_t moment = steadyNs() + 12'500'000;
    wakes.timer.start(12, moment);
    EXPECT_TRUE(wakes.timer.isActive());
    ASSERT_TRUE(runEventsUntil([&] { return !wakes.at.empty(); }, 2000));
    EXPECT_GE(wakes.at.front(), moment);
    EXPECT_FALSE(wakes.timer.isActive());
    runEventsUntil([] { return false; }, 40);
    EXPECT_EQ(wakes.at.size(), 1u) << "a single-shot wake-up came again";
}

TEST(DueTimer, StoppedOrMovedWakeUpsDoNotCome)
{
    struct Case {
        const char* name;
        bool milliseconds;  // the wait in whole milliseconds rather than at a moment
    };
    for (const Case c : {Case{"at a moment", false}, Case{"after a wait", true}}) {
        SCOPED_TRACE(c.name);
        Wakes wakes;
        const auto start = [&](int ms) {
            wakes.timer.start(ms, c.milliseconds ? std::nullopt : std::optional(steadyNs() + ms * 1'000'000LL));
        };
        start(5);
        wakes.timer.stop();
        EXPECT_FALSE(wakes.timer.isActive());
        runEventsUntil([] { return false; }, 30);
        EXPECT_TRUE(wakes.at.empty()) << "a stopped wake-up came";

        start(5);
        const std::int64_t moved = steadyNs() + 60'000'000;
        start(60);
        ASSERT_TRUE(runEventsUntil([&] { return !wakes.at.empty(); }, 2000));
        EXPECT_GE(wakes.at.front(), moved) << "the replaced wake-up came";
        runEventsUntil([] { return false; }, 30);
        EXPECT_EQ(wakes.at.size(), 1u);
    }
}

}  // namespace
