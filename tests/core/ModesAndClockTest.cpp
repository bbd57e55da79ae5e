// Device modes, the arrow keys, ACL, the TIME key with the clock, and the score display.
#include "DeviceFixture.h"

using namespace quillfin;
using namespace quillfin::testing;
using game::MouseButton;
using lcd::Element;

namespace {

// Drives the device through its key and mouse handlers in virtual time and checks the lit
// segments, the timers and the game state. Mode reads 3 on the all-segments screen, both after
// creation and after ACL, 0 while the clock runs, and 1 in the game started with Left. TIME and
// ACL act in two steps, press and release, so several tests look at the state in between. The
// score tests skip the input, write the state fields and call the display routine directly.
class ModesTest : public DeviceTest {
protected:
    void pressTime(MouseButton b = MouseButton::Left) { device.Puls_TimeMouseDown(b); }
    void releaseTime(MouseButton b = MouseButton::Left) { device.Puls_TimeMouseUp(b); }
    void clickTime()
    {
        pressTime();
        releaseTime();
    }
};

struct ClockCase {
    int hour, minute;
    const char* digits;
    bool pm;
};

TEST_F(ModesTest, ClockShowsTwelveHourTime)
{
    // Hour 0 shows as 12 with AM and hour 12 as 12 with PM; 13:30 becomes 1:30 with the tens place
    // blank, not zero.
    const ClockCase cases[] = {{0, 5, "1205", false}, {12, 0, "1200", true},  {13, 30, " 130", true},
                               {9, 7, " 907", false}, {10, 0, "1000", false}, {23, 59, "1159", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        timeOfDay.set(c.hour, c.minute, 10);
        clickTime();
        // The first clock tick comes 1 ms after the release, and only then does the display show
        // the time.
        advance(1);
        EXPECT_EQ(number(), c.digits);
        EXPECT_EQ(lit(Element::Im_TimePM), c.pm);
        EXPECT_EQ(lit(Element::Im_TimeAM), !c.pm);
        EXPECT_TRUE(lit(Element::Im_TimePP));
    }
}

TEST_F(ModesTest, TimeHeldShowsAlarmThenReleaseStartsTheClock)
{
    timeOfDay.set(10, 30, 59, 500);
    pressTime();
    // From the all-segments screen the press turns the LCD into the game-ready screen.
    EXPECT_FALSE(lit(Element::Puls_Time));
    EXPECT_EQ(number(), "1200");
    EXPECT_TRUE(lit(Element::Im_TimePM));
    EXPECT_FALSE(lit(Element::Im_TimeAM));
    EXPECT_FALSE(lit(Element::Im_Crab1));
    EXPECT_FALSE(lit(Element::Im_Man2));
    EXPECT_FALSE(lit(Element::Im_Fish0));
    EXPECT_TRUE(lit(Element::Im_Stick2));
    EXPECT_FALSE(lit(Element::Im_Stick2A));
    EXPECT_TRUE(lit(Element::Im_Note));
    EXPECT_EQ(s.MissCount, 0);
    advance(3000);
    EXPECT_EQ(number(), "1200") << "the alarm time stays while the key is held";
    EXPECT_EQ(s.Mode, 3);

    // The 3000 ms with the key held have moved the time on to 10:31:02.500, so it is set back to
    // half a second before the minute changes.
    timeOfDay.set(10, 30, 59, 500);
    releaseTime();
    EXPECT_TRUE(lit(Element::Puls_Time));
    EXPECT_EQ(s.Mode, 0);
    advance(1);
    EXPECT_EQ(number(), "1030");
    EXPECT_TRUE(lit(Element::Im_TimeAM));
    // The first tick ran at 10:30:59.501 and showed 1030. After 999 ms more it is 10:31:00.500,
    // but the display changes only on a tick; the next one, 1 ms later, shows 1031.
    advance(999);
    EXPECT_EQ(number(), "1030");
    advance(1);
    EXPECT_EQ(number(), "1031") << "ticks every 1000 ms after the first";
    EXPECT_EQ(device.timers().TimerClock.Interval(), 1000);
}

TEST_F(ModesTest, TimeWithOtherButtonsChangesNothing)
{
    const std::string before = device.lcd().describeLit();
    for (MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
        pressTime(b);
        EXPECT_TRUE(lit(Element::Puls_Time));
        releaseTime(b);
    }
    EXPECT_EQ(device.lcd().describeLit(), before);
    EXPECT_EQ(s.Mode, 3);
    EXPECT_FALSE(device.timers().TimerClock.Enabled());
}

TEST_F(ModesTest, TimeDuringPlayOnlyMovesItsPicture)
{
    startGame(game::Key::Left);
    // describeLit() does not list the TIME key's own picture, so the text can stay equal while the
    // key is down, and the key is checked separately.
    const std::string before = device.lcd().describeLit();
    pressTime();
    EXPECT_FALSE(lit(Element::Puls_Time));
    EXPECT_EQ(device.lcd().describeLit(), before);
    releaseTime();
    EXPECT_TRUE(lit(Element::Puls_Time));
    EXPECT_EQ(s.Mode, 1);
    EXPECT_FALSE(device.timers().TimerClock.Enabled());
    EXPECT_TRUE(device.timers().TimerGioco.Enabled());
}

// One call of the score display: the score going in, then the digits, level, tick interval and
// score expected afterwards.
struct ScoreCase {
    int score;
    const char* digits;
    int fishLimit;  // -1: unchanged
    int interval;
    int scoreAfter;
};

TEST_F(ModesTest, ScoreDisplaySetsLevelAndSpeedWhilePlaying)
{
    // The level climbs within each hundred, at 4, 10, 20, 50 and 80, and starts again at 1 just
    // after the hundred: 100 and 200 leave it alone, 101 and 201 reset it. The interval also
    // shortens after the hundred, not on it: 120 ms at 100, 107 at 101. A score of 1000 wraps to 0
    // and gets the starting level and speed.
    const ScoreCase cases[] = {
        {0, " 000", 1, 120, 0},    {5, " 005", 2, 120, 5},      {42, " 042", 4, 120, 42},   {999, " 999", 6, 43, 999},
        {1000, " 000", 1, 120, 0}, {1001, " 001", 1, 120, 1},   {3, " 003", 1, 120, 3},     {4, " 004", 2, 120, 4},
        {9, " 009", 2, 120, 9},    {10, " 010", 3, 120, 10},    {19, " 019", 3, 120, 19},   {20, " 020", 4, 120, 20},
        {49, " 049", 4, 120, 49},  {50, " 050", 5, 120, 50},    {79, " 079", 5, 120, 79},   {80, " 080", 6, 120, 80},
        {99, " 099", 6, 120, 99},  {100, " 100", -1, 120, 100}, {101, " 101", 1, 107, 101}, {200, " 200", -1, 107, 200},
        {201, " 201", 1, 99, 201},
    };
    s.Playing = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // Values no row expects to be set, so a level or interval that the call leaves alone can
        // be told from one it writes.
        s.FishLimit = 77;
        probe.timers().TimerGioco.SetInterval(500);
        s.Score = c.score;
        probe.TrasformaScore(s.Score);
        EXPECT_EQ(number(), c.digits);
        EXPECT_EQ(s.Score, c.scoreAfter);
        EXPECT_EQ(s.FishLimit, c.fishLimit < 0 ? 77 : c.fishLimit);
        EXPECT_EQ(device.timers().TimerGioco.Interval(), c.interval);
    }
}

TEST_F(ModesTest, BestScoresWrapOnceAndNeverShowABadGlyph)
{
    s.Playing = false;
    s.FishLimit = 3;
    // The call changes the stored best score itself, not only the digits, and takes off 1000 at
    // most once: 1500 becomes 500, but 2500 becomes 1500. That is still too big for the display,
    // which keeps the 500 of the call before.
    s.HiScoreA = 1500;
    probe.TrasformaScore(s.HiScoreA);
    EXPECT_EQ(s.HiScoreA, 500);
    EXPECT_EQ(number(), " 500");

    s.HiScoreB = 2500;
    probe.TrasformaScore(s.HiScoreB);
    EXPECT_EQ(s.HiScoreB, 1500);
    EXPECT_EQ(number(), " 500") << "1000 and more leave the display as it was";

    // A negative score shows as zero, but the field keeps its value.
    s.HiScoreA = -42;  // only from a hand-edited store
    probe.TrasformaScore(s.HiScoreA);
    EXPECT_EQ(number(), " 000");
    EXPECT_EQ(s.HiScoreA, -42);

    s.Score = 1200;  // rendering a best score wraps Score too
    probe.TrasformaScore(s.HiScoreB);
    EXPECT_EQ(s.Score, 200);
    EXPECT_EQ(s.FishLimit, 3) << "no level or speed while not playing";
    EXPECT_EQ(device.timers().TimerGioco.Interval(), 120);
}

TEST_F(ModesTest, HeldArrowMovesOncePerPressAndAnyReleaseRearms)
{
    startGame(game::Key::Left);
    ASSERT_EQ(s.ManPos, 2);
    // FormKeyDown is called without key(), which would release the arrow at once. The place goes
    // 2, 3, 2, 1: one move for the first press, none for a repeat, and another after any release.
    device.FormKeyDown(game::Key::Right);
    EXPECT_FALSE(lit(Element::Puls_Right));
    device.FormKeyDown(game::Key::Right);  // auto-repeat
    device.FormKeyDown(game::Key::Right);
    EXPECT_EQ(s.ManPos, 3);
    EXPECT_TRUE(lit(Element::Im_Man3));
    EXPECT_FALSE(lit(Element::Im_Man2));
    device.FormKeyUp(game::Key::Right);
    EXPECT_TRUE(lit(Element::Puls_Right));

    device.FormKeyDown(game::Key::Left);
    device.FormKeyDown(game::Key::Left);
    EXPECT_EQ(s.ManPos, 2);
    device.FormKeyUp(game::Key::Other);  // another key's release re-arms the held arrow
    device.FormKeyDown(game::Key::Left);
    EXPECT_EQ(s.ManPos, 1);
    device.FormKeyUp(game::Key::Left);

    key(game::Key::Left);  // at the edge: stays
    EXPECT_EQ(s.ManPos, 1);
    EXPECT_TRUE(lit(Element::Im_Man1));
}

TEST_F(ModesTest, StartingPressNeverAlsoMoves)
{
    device.FormKeyDown(game::Key::Left);
    // By now the fisherman is shown and could move, but the press that started the game is used up
    // until a key is released, so the repeat does not take him to place 1.
    advance(2000);                        // held until long after the fisherman appears
    device.FormKeyDown(game::Key::Left);  // auto-repeat
    EXPECT_EQ(s.ManPos, 2);
    EXPECT_EQ(s.Mode, 1);
}

TEST_F(ModesTest, AclInClockModeStopsTheClockAndShowsAllSegments)
{
    clickTime();
    advance(10);
    device.Puls_ACLMouseDown(MouseButton::Left);
    EXPECT_FALSE(lit(Element::Puls_ACL));
    EXPECT_EQ(device.lcd().describeLit(), "Im_NumPos1=_ Im_NumPos2=_ Im_NumPos3=_ Im_NumPos4=_")
        << "blank but for the empty places";
    // The state while ACL is held differs from that after the release: Playing is true with no
    // misses during the press, then false with three misses and every segment lit.
    EXPECT_EQ(s.MissCount, 0);
    EXPECT_TRUE(s.Playing);
    key(game::Key::Left);  // ignored while held
    EXPECT_NE(s.Mode, 1);
    device.Puls_ACLMouseUp(MouseButton::Left);
    EXPECT_TRUE(lit(Element::Puls_ACL));
    EXPECT_EQ(s.Mode, 3);
    EXPECT_EQ(s.MissCount, 3);
    EXPECT_FALSE(s.Playing);
    EXPECT_FALSE(device.timers().TimerClock.Enabled());
    // Two minutes would give a clock left running many ticks to overwrite the 1200.
    advance(120'000);
    EXPECT_EQ(number(), "1200");
}

TEST_F(ModesTest, AclAbandonsAGameWithoutTouchingTheBestScore)
{
    s.HiScoreA = 3;
    startGame(game::Key::Left);
    // Well above the best score of 3, so a game that ended in the normal way here could not pass
    // unnoticed.
    s.Score = 50;
    device.Puls_ACLMouseDown(MouseButton::Right);  // other buttons do nothing
    EXPECT_TRUE(device.timers().TimerGioco.Enabled());
    device.Puls_ACLMouseDown(MouseButton::Left);
    device.Puls_ACLMouseUp(MouseButton::Left);
    // Time for a timer left running to fire and start others, before all eight are checked to be
    // off.
    advance(100'000);
    EXPECT_EQ(s.HiScoreA, 3);
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(s.Mode, 3);
    EXPECT_FALSE(s.Playing);
    EXPECT_FALSE(s.CanMove);
    const game::Device::Timers& t = device.timers();
    for (const auto* timer : {&t.TimerStart, &t.TimerGambe, &t.TimerBlink, &t.TimerGioco, &t.TimerMiss, &t.TimerMiss2,
                              &t.TimerGot, &t.TimerClock})
        EXPECT_FALSE(timer->Enabled());
}

}  // namespace
