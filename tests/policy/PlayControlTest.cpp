// Pause and volume on a whole device in virtual time, driven as a frontend drives it: one
// platform timer armed as the wake-up driver asks, and a wall clock that goes on while paused.
#include "policy/PlayControl.h"

#include "face/WakeUpDriver.h"
#include "game/Device.h"
#include "replay/RecordingHost.h"
#include "store/MemoryStore.h"
#include "timing/Clock.h"
#include "timing/Random.h"
#include "timing/Scheduler.h"
#include "timing/TimeOfDay.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillfin::policy {
namespace {

using timing::TimeMs;

// The same draws in every run, whenever they are asked for.
class FixedDraws final : public timing::Random {
public:
    void Randomize() override {}
    int Draw(int n) override
    {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) % static_cast<unsigned>(n));
    }

private:
    unsigned state_ = 7;
};

// One run: the wall clock, the device on it, and the platform's one timer.
struct DeviceRun {
    timing::ManualClock wall;
    timing::Scheduler scheduler{wall};
    timing::ClockedTimeOfDay timeOfDay{wall};
    FixedDraws random;
    replay::RecordingHost host;
    game::Device device{scheduler, timeOfDay, random, host};
    std::optional<TimeMs> timerAt;  // wall time the platform's timer goes off, if armed
    face::WakeUpDriver wakeUp{scheduler, [this](std::optional<TimeMs> wait) {
                                  timerAt = wait ? std::optional<TimeMs>(wall.now() + *wait) : std::nullopt;
                              }};
    PlayControl control{device, host, wakeUp};
    // What the LCD showed during the game, by wall time: one line per change. The clock that
    // follows shows the time of day, which a pause does not shift.
    std::vector<std::pair<TimeMs, std::string>> trace;

    DeviceRun()
    {
        device.FormCreate();
        note();
    }
    void note()
    {
        const std::string lit = device.lcd().describeLit();
        if (device.state().Mode == 0)
            return;
        if (trace.empty() || trace.back().second != lit)
            trace.emplace_back(wall.now(), lit);
    }
    // Wall time goes on to `to`, the platform's timer going off whenever it is due.
    void runUntil(TimeMs to)
    {
        while (timerAt && *timerAt <= to) {
            wall.set(std::max(wall.now(), *timerAt));
            timerAt.reset();
            wakeUp.wake();
            note();
        }
        wall.set(to);
    }
    void key(game::Key k)
    {
        device.FormKeyDown(k);
        device.FormKeyUp(k);
        note();
    }
};

constexpr TimeMs kEnd = 90'000;  // long after game A, left alone, has ended

TEST(PlayControl, APauseOfNSecondsShiftsTheRestOfTheGameByN)
{
    const struct {
        const char* what;
        TimeMs pauseAt;
        TimeMs pausedFor;
    } cases[] = {
        {"in the start sequence", 600, 5'000},
        {"between two ticks", 3'010, 12'345},
        {"in the middle of a catch or miss", 9'777, 1},
        {"a long one", 20'000, 3'600'000},
    };
    DeviceRun unpaused;
    unpaused.runUntil(500);
    unpaused.key(game::Key::Left);
    unpaused.runUntil(kEnd);
    ASSERT_GT(unpaused.trace.size(), 100u) << "the game runs";

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceRun paused;
        paused.runUntil(500);
        paused.key(game::Key::Left);
        paused.runUntil(c.pauseAt);
        ASSERT_TRUE(paused.control.togglePause());
        const std::size_t atPause = paused.trace.size();
        // A platform timer already on its way, and one that repeats: neither runs anything.
        paused.wakeUp.wake();
        paused.runUntil(c.pauseAt + c.pausedFor);
        EXPECT_EQ(paused.trace.size(), atPause) << "nothing changed on the LCD while paused";
        ASSERT_TRUE(paused.control.togglePause());
        paused.runUntil(kEnd + c.pausedFor);

        std::vector<std::pair<TimeMs, std::string>> expected;
        for (const auto& [at, lit] : unpaused.trace)
            expected.emplace_back(at <= c.pauseAt ? at : at + c.pausedFor, lit);
        ASSERT_EQ(paused.trace.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(paused.trace[i], expected[i]) << "change " << i << " of " << expected.size();
        }
    }
}

TEST(PlayControl, OnlyAGameInProgressPausesAndTheClockKeepsRealTime)
{
    DeviceRun run;
    EXPECT_FALSE(run.control.togglePause()) << "all segments after start-up";
    run.runUntil(500);
    run.key(game::Key::Left);
    run.runUntil(80'000);
    ASSERT_EQ(run.device.state().Mode, 0) << "the game has ended and the clock shows";
    EXPECT_FALSE(run.control.togglePause());
    EXPECT_FALSE(run.control.paused());
    run.control.windowHidden();
    EXPECT_FALSE(run.control.paused()) << "a hidden clock goes on";
    EXPECT_TRUE(run.timerAt.has_value()) << "the clock's second still comes";
}

TEST(PlayControl, HiddenPausesAndStaysPausedUntilThePlayerResumes)
{
    DeviceRun run;
    run.runUntil(500);
    run.key(game::Key::Right);
    run.runUntil(4'000);
    run.control.windowHidden();
    EXPECT_TRUE(run.control.paused());
    EXPECT_FALSE(run.timerAt.has_value()) << "the platform's timer is stopped";
    run.control.windowHidden();
    EXPECT_TRUE(run.control.paused());
    const std::string lit = run.device.lcd().describeLit();
    run.runUntil(60'000);
    EXPECT_EQ(run.device.lcd().describeLit(), lit);
    EXPECT_TRUE(run.control.togglePause());
    EXPECT_FALSE(run.control.paused());
    EXPECT_TRUE(run.timerAt.has_value());
}

TEST(PlayControl, ThePlayingSoundStopsAndGoesOnFromWhereItWas)
{
    DeviceRun run;
    run.runUntil(500);
    run.key(game::Key::Left);  // the start tune, 1500 ms long
    run.runUntil(900);
    run.host.calls.clear();
    ASSERT_TRUE(run.control.pause());
    EXPECT_EQ(run.host.calls, (std::vector<std::string>{"stop:0"}));
    run.runUntil(30'000);
    run.host.calls.clear();
    ASSERT_TRUE(run.control.resume());
    EXPECT_EQ(run.host.calls, (std::vector<std::string>{"play:0@400"})) << "400 ms of the tune had played";
}

TEST(PlayControl, FiveVolumeStepsFromSilentToFullRemembered)
{
    std::map<std::string, std::string> values;
    store::MemoryStore store(values);
    Settings settings(store);
    DeviceRun run;
    PlayControl control{run.device, run.host, run.wakeUp, &settings};
    EXPECT_EQ(control.volume(), PlayControl::kMaxVolume) << "full until set";
    int told = 0;
    control.setChangeListener([&told] { ++told; });
    const struct {
        int delta;
        int volume;
        bool changed;
    } steps[] = {
        {+1, 4, false}, {-1, 3, true}, {-1, 2, true}, {-1, 1, true}, {-1, 0, true}, {-1, 0, false}, {+1, 1, true},
    };
    int expectedTold = 0;
    for (const auto& s : steps) {
        EXPECT_EQ(control.stepVolume(s.delta), s.changed);
        EXPECT_EQ(control.volume(), s.volume);
        EXPECT_EQ(Settings(store).volume(), s.volume) << "remembered";
        expectedTold += s.changed ? 1 : 0;
        EXPECT_EQ(told, expectedTold);
    }
    const int gains[] = {0, 64, 128, 192, 256};
    for (int v = 0; v <= PlayControl::kMaxVolume; ++v)
        EXPECT_EQ(PlayControl::gainOf(v), gains[v]);
    EXPECT_EQ(PlayControl(run.device, run.host, run.wakeUp, &settings).volume(), 1) << "the next run reads it";
}

}  // namespace
}  // namespace quillfin::policy
