// The window-timer rules the device relies on, checked in virtual time.
#include "timing/VirtualTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using quillfin::timing::TimeMs;
using quillfin::timing::Timer;
using quillfin::timing::VirtualTime;

namespace {

struct Log {
    std::vector<std::pair<TimeMs, std::string>> events;
    VirtualTime* vt = nullptr;
    auto recorder(const std::string& name)
    {
        return [this, name] { events.emplace_back(vt->now(), name); };
    }
    std::vector<TimeMs> timesOf(const std::string& name) const
    {
        std::vector<TimeMs> out;
        for (const auto& [t, n] : events)
            if (n == name)
                out.push_back(t);
        return out;
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    VirtualTime vt;
    Log log;
    void SetUp() override { log.vt = &vt; }
};

TEST_F(SchedulerTest, FirstEventOneIntervalAfterEnablingThenPeriodic)
{
    Timer t(vt.scheduler(), 120, log.recorder("t"));
    vt.advance(500);
    EXPECT_TRUE(log.events.empty()) << "timers start disabled";
    t.SetEnabled(true);
    vt.advance(400);
    EXPECT_EQ(log.timesOf("t"), (std::vector<TimeMs>{620, 740, 860}));
}

TEST_F(SchedulerTest, SameValueChangesNothingDifferentValueRestartsPeriod)
{
    Timer t(vt.scheduler(), 100, log.recorder("t"));
    t.SetEnabled(true);
    vt.advance(50);
    t.SetEnabled(true);  // no-op
    t.SetInterval(100);  // no-op
    vt.advance(60);      // fires at 100
    t.SetInterval(30);   // at 110: restart, next at 140
    vt.advance(40);
    t.SetEnabled(false);
    vt.advance(500);
    t.SetEnabled(true);  // at 650: next at 680
    vt.advance(31);
    EXPECT_EQ(log.timesOf("t"), (std::vector<TimeMs>{100, 140, 680}));
}

TEST_F(SchedulerTest, LateWakeFiresOnceAndKeepsPhase)
{
    quillfin::timing::ManualClock clock;
    quillfin::timing::Scheduler s(clock);
    std::vector<TimeMs> fired;
    Timer t(s, 100, [&] { fired.push_back(clock.now()); });
    t.SetEnabled(true);
    clock.set(1050);  // ten periods missed
    EXPECT_EQ(s.runDue(), 1);
    EXPECT_EQ(s.runDue(), 0);
    EXPECT_EQ(*s.nextDue(), 1100);
    clock.set(1100);
    EXPECT_EQ(s.runDue(), 1);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(SchedulerTest, SameTimeEventsFireInCreationOrder)
{
    Timer a(vt.scheduler(), 50, log.recorder("a"));
    Timer b(vt.scheduler(), 100, log.recorder("b"));
    Timer c(vt.scheduler(), 100, log.recorder("c"));
    c.SetEnabled(true);
    b.SetEnabled(true);
    vt.advance(50);
    a.SetEnabled(true);  // due at 100 with b and c
    vt.advance(50);
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0].second, "a");
    EXPECT_EQ(log.events[1].second, "b");
    EXPECT_EQ(log.events[2].second, "c");
}

TEST_F(SchedulerTest, HandlerReprogramsItsOwnAndOtherTimers)
{
    // A two-step sequence: the first event stretches its own period, the second stops it
    // and starts another timer, as the device's step machines do.
    Timer other(vt.scheduler(), 1000, log.recorder("other"));
    int step = 1;
    Timer seq(vt.scheduler(), 1, {});
    seq.OnTimer([&] {
        log.events.emplace_back(vt.now(), "seq");
        if (step == 1) {
            seq.SetInterval(900);
        } else {
            seq.SetEnabled(false);
            other.SetInterval(1);
            other.SetEnabled(true);
        }
        ++step;
    });
    seq.SetInterval(150);
    seq.SetEnabled(true);
    vt.advance(2000);
    EXPECT_EQ(log.timesOf("seq"), (std::vector<TimeMs>{150, 1050}));
    EXPECT_EQ(log.timesOf("other").front(), 1051);
}

TEST_F(SchedulerTest, TimerStoppedByAnEarlierHandlerInTheSameMomentDoesNotFire)
{
    Timer* victim = nullptr;
    Timer first(vt.scheduler(), 100, [&] { victim->SetEnabled(false); });
    Timer second(vt.scheduler(), 100, log.recorder("second"));
    victim = &second;
    first.SetEnabled(true);
    second.SetEnabled(true);
    vt.advance(1000);
    EXPECT_TRUE(log.timesOf("second").empty());
}

}  // namespace

namespace {

// Whoever waits on the scheduler's behalf hears of every change of the earliest due moment,
// once, and nothing while the handlers of one run are still changing it.
TEST_F(SchedulerTest, DueListenerHearsEachChangeOfTheNextDueMomentOnce)
{
    using Told = std::vector<std::optional<TimeMs>>;
    Told told;
    Timer a(vt.scheduler(), 100, log.recorder("a"));
    Timer b(vt.scheduler(), 30);
    b.OnTimer([&] {
        // A handler that reprograms two timers: heard as one change, after the run.
        a.SetInterval(50);
        b.SetEnabled(false);
    });
    vt.scheduler().setDueListener([&](std::optional<TimeMs> due) { told.push_back(due); });
    EXPECT_EQ(told, (Told{std::nullopt})) << "the present plan, at once";

    a.SetEnabled(true);
    a.SetEnabled(true);  // no change, nothing told
    EXPECT_EQ(told, (Told{std::nullopt, 100}));
    b.SetEnabled(true);
    EXPECT_EQ(told, (Told{std::nullopt, 100, 30}));
    vt.advance(30);
    EXPECT_EQ(told, (Told{std::nullopt, 100, 30, 80}));
    a.SetEnabled(false);
    EXPECT_EQ(told, (Told{std::nullopt, 100, 30, 80, std::nullopt}));

    vt.scheduler().setDueListener({});
    a.SetEnabled(true);
    EXPECT_EQ(told.size(), 5u) << "a removed listener hears nothing";
}

}  // namespace
