// The one wake-up every frontend's event loop arms: what a wake runs however early or late it
// comes, what it arms next, and that a long sleep brings no burst of missed events.
#include "face/WakeUpDriver.h"

#include "timing/Clock.h"
#include "timing/Scheduler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using quillfin::face::WakeUpDriver;
using quillfin::timing::ManualClock;
using quillfin::timing::Scheduler;
using quillfin::timing::TimeMs;
using quillfin::timing::Timer;

namespace {

constexpr std::optional<TimeMs> kStop = std::nullopt;

class WakeUpDriverTest : public ::testing::Test {
protected:
    ManualClock clock;
    Scheduler scheduler{clock};
    // What the platform's timer was told, in order: a wait in ms, or kStop.
    std::vector<std::optional<TimeMs>> armed;
    std::vector<TimeMs> tickTimes;
    std::vector<TimeMs> secondTimes;
    // A game tick and a clock second, as the device has them.
    Timer tick{scheduler, 120, [this] { tickTimes.push_back(clock.now()); }};
    Timer second{scheduler, 1000, [this] { secondTimes.push_back(clock.now()); }};
    WakeUpDriver driver{scheduler, [this](std::optional<TimeMs> wait) { armed.push_back(wait); }};

    // The platform's timer goes off at `at` on the device clock.
    std::optional<TimeMs> wakeAt(TimeMs at)
    {
        clock.set(at);
        return driver.wake();
    }
};

TEST_F(WakeUpDriverTest, ArmsForThePlanAsTheHandlersChangeIt)
{
    EXPECT_EQ(armed, (std::vector{kStop})) << "nothing due at the start";
    clock.set(30);
    tick.SetEnabled(true);
    second.SetEnabled(true);
    tick.SetInterval(120);  // the same value: no new plan
    clock.set(50);
    tick.SetEnabled(false);
    second.SetEnabled(false);
    EXPECT_EQ(armed, (std::vector<std::optional<TimeMs>>{kStop, 120, 980, kStop}))
        << "each wait counted from the moment the plan changed; an unchanged plan arms nothing";
    EXPECT_EQ(driver.armedFor(), std::nullopt);
}

TEST_F(WakeUpDriverTest, AWakeRunsEachTimerOnceHoweverLateAndKeepsItsPhase)
{
    const struct {
        const char* what;
        TimeMs wokenAt;
        std::vector<TimeMs> ticks;
        std::optional<TimeMs> late;
        TimeMs nextWait;
    } cases[] = {
        {"on time", 120, {120}, 0, 120},
        {"a millisecond late", 121, {121}, 1, 119},
        {"almost a period late", 239, {239}, 119, 1},
        {"a stopped process, ten seconds", 10'000, {10'000}, 9'880, 80},
        {"a machine back from a day's sleep", 86'400'000, {86'400'000}, 86'399'880, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tick.SetEnabled(false);
        clock.set(0);
        tick.SetEnabled(true);
        tickTimes.clear();
        armed.clear();
        EXPECT_EQ(wakeAt(c.wokenAt), c.late);
        EXPECT_EQ(tickTimes, c.ticks);
        EXPECT_EQ(armed, (std::vector<std::optional<TimeMs>>{c.nextWait}));
        EXPECT_EQ(*driver.armedFor() % 120, 0) << "the tick keeps its phase";
        // Woken again at once, as a loop that looks between its messages would: no burst.
        EXPECT_EQ(driver.runIfDue(), std::nullopt);
        EXPECT_EQ(tickTimes.size(), 1u);
    }
}

TEST_F(WakeUpDriverTest, AnEarlyWakeFiresNothingAndArmsForTheRest)
{
    tick.SetEnabled(true);
    armed.clear();
    EXPECT_EQ(wakeAt(119), std::nullopt);
    EXPECT_TRUE(tickTimes.empty());
    EXPECT_EQ(armed, (std::vector<std::optional<TimeMs>>{1})) << "the timer went off: armed again";
    EXPECT_EQ(wakeAt(120), 0);
    EXPECT_EQ(tickTimes, (std::vector<TimeMs>{120}));
}

TEST_F(WakeUpDriverTest, TimersDueTogetherRunInOneWake)
{
    tick.SetEnabled(true);
    second.SetEnabled(true);
    armed.clear();
    EXPECT_EQ(wakeAt(1005), 1005 - 120) << "late against the earliest event due";
    EXPECT_EQ(tickTimes, (std::vector<TimeMs>{1005}));
    EXPECT_EQ(secondTimes, (std::vector<TimeMs>{1005}));
    EXPECT_EQ(armed, (std::vector<std::optional<TimeMs>>{75})) << "one arming for the new plan";
}

TEST_F(WakeUpDriverTest, AWaitLongerThanAnyPlatformTakesIsCutAndWaitedOn)
{
    second.SetEnabled(true);
    // A clock set far back: the due moment now lies further ahead than a platform's timer waits.
    const TimeMs back = -3'000'000'000;
    EXPECT_EQ(wakeAt(back), std::nullopt);
    EXPECT_EQ(armed.back(), WakeUpDriver::kLongestWait);
    EXPECT_EQ(wakeAt(back + WakeUpDriver::kLongestWait), std::nullopt) << "the cut wait ends early";
    EXPECT_EQ(armed.back(), 1000 - back - WakeUpDriver::kLongestWait) << "and waits on for the rest";
    EXPECT_TRUE(secondTimes.empty());
}

TEST_F(WakeUpDriverTest, LookingBetweenMessagesLeavesAnArmedTimerAlone)
{
    tick.SetEnabled(true);
    armed.clear();
    clock.set(60);
    EXPECT_EQ(driver.runIfDue(), std::nullopt);
    EXPECT_TRUE(armed.empty()) << "nothing due: the timer keeps waiting";
    EXPECT_EQ(driver.armedFor(), 120);
    clock.set(125);
    EXPECT_EQ(driver.runIfDue(), 5) << "due while the messages were handled: runs first";
    EXPECT_EQ(tickTimes, (std::vector<TimeMs>{125}));
    EXPECT_EQ(armed, (std::vector<std::optional<TimeMs>>{115}));
}

TEST_F(WakeUpDriverTest, AfterTheEndNothingRunsOrArms)
{
    tick.SetEnabled(true);
    armed.clear();
    driver.stop();
    EXPECT_EQ(armed, (std::vector{kStop}));
    second.SetEnabled(true);
    EXPECT_EQ(wakeAt(5000), std::nullopt);
    EXPECT_EQ(driver.runIfDue(), std::nullopt);
    EXPECT_TRUE(tickTimes.empty());
    EXPECT_EQ(armed, (std::vector{kStop}));
}

}  // namespace
