// The game tick: fish moving up the lanes, catches, misses, entry rules, game B's crab and detours.
#include "DeviceFixture.h"

using namespace quillfin;
using namespace quillfin::testing;
using lcd::Element;
using E = lcd::Element;

namespace {

// Checks what a game tick does to the screen and the game state. The first test lets the real
// timer run; the others start a game, stop its timers, set up a situation by hand and call the
// tick handler themselves. A fish is where its picture is lit, so lighting a picture is enough to
// put a fish there for the next tick. Catches and misses start sequences on other timers, and a
// test has to advance virtual time through these before the game goes on.
class GameTickTest : public DeviceTest {
protected:
    // A game running with the fisherman shown; the tick's own timer is stopped so that the
    // test calls each tick itself.
    void playing(int mode)
    {
        key(mode == 1 ? game::Key::Left : game::Key::Right);
        // Ticks already run in this time: in game A they come at 270 ms and every 120 ms after,
        // seven by 1050 ms. A fish has entered and Phase has moved on, so the pictures are put out
        // below, and a test must set its own Phase after this call.
        advance(1050);
        probe.timers().TimerGioco.SetEnabled(false);
        probe.timers().TimerGambe.SetEnabled(false);
        for (E fish : {E::Im_Fish0, E::Im_Fish11, E::Im_Fish12, E::Im_Fish13, E::Im_Fish21, E::Im_Fish22, E::Im_Fish23,
                       E::Im_Fish24, E::Im_Fish31, E::Im_Fish32, E::Im_Fish33, E::Im_Fish34, E::Im_Fish35,
                       E::Im_Fish11A, E::Im_Fish11B, E::Im_Fish32A, E::Im_Fish32B})
            light(fish, false);
        random.script.clear();
    }
    void tick() { probe.TimerGiocoTimer(); }
    void moveTo(int place)
    {
        // ManPos changes only if the device accepts the key. Call this only while CanMove holds
        // and for a place he can reach, or the loop never ends.
        while (s.ManPos > place)
            key(game::Key::Left);
        while (s.ManPos < place)
            key(game::Key::Right);
    }
};

class FirstFish : public GameTickTest, public ::testing::WithParamInterface<int> {};

// The fish steps at ticks 2, 8 and 14, six ticks apart, and is judged one tick after it reaches
// the hook. The parameter is the fisherman's place at that moment: 1 catches the fish, 2, where he
// starts, misses it.
TEST_P(FirstFish, ClimbsLaneOneAndIsJudgedAtTickFifteen)
{
    const int catchAt = GetParam();
    {
        key(game::Key::Left);
        advance(150);  // fisherman shown, tick started: ticks at 270, 390, ...
        ASSERT_EQ(s.ManPos, 2);
        // The sound log runs from the device's creation, so plays are compared with this count
        // rather than with zero.
        const int fishPlaysBefore = host.plays(game::Sound::Fish);
        std::vector<std::string> trace;
        for (int n = 1; n <= 15; ++n) {
            // Tick 14, at 150 + 14 * 120 = 1830 ms, has put the fish on the hook. This move falls
            // in the last gap before tick 15 judges it at 1950 ms.
            if (n == 15 && catchAt == 1)
                moveTo(1);
            advance(120);
            if (n == 1) {
                EXPECT_TRUE(lit(E::Im_Fish0)) << "an empty screen always gets a fish";
            }
            if (n == 2) {
                EXPECT_TRUE(lit(E::Im_Fish11) && !lit(E::Im_Fish0));
            }
            if (n == 7) {
                EXPECT_EQ(host.plays(game::Sound::Fish), fishPlaysBefore);
            }
            if (n == 8) {
                EXPECT_TRUE(lit(E::Im_Fish12) && !lit(E::Im_Fish11));
                EXPECT_EQ(host.plays(game::Sound::Fish), fishPlaysBefore + 1) << "fish sound one cell below the hook";
            }
            if (n == 13) {
                EXPECT_TRUE(lit(E::Im_Stick1) && !lit(E::Im_Stick1A));
            }
            if (n == 14) {
                EXPECT_TRUE(lit(E::Im_Fish13));
                EXPECT_TRUE(!lit(E::Im_Stick1) && lit(E::Im_Stick1A)) << "the line bends";
            }
        }
        EXPECT_EQ(lit(E::Im_Fish13), catchAt == 2) << "a missed fish blinks away in its sequence";
        if (catchAt == 1) {
            EXPECT_EQ(s.Score, 1);
            EXPECT_TRUE(lit(E::Im_Man1C) && lit(E::Im_Fish1Got));
            EXPECT_FALSE(lit(E::Im_Stick1A));
            EXPECT_TRUE(device.timers().TimerGot.Enabled());
            EXPECT_FALSE(device.timers().TimerGioco.Enabled());
            EXPECT_EQ(number(), " 001");
        } else {
            EXPECT_EQ(s.Score, 0);
            EXPECT_EQ(s.MissLane, 1);
            EXPECT_TRUE(device.timers().TimerMiss.Enabled());
            EXPECT_FALSE(device.timers().TimerGioco.Enabled());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FishermanAt, FirstFish, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "CaughtAtPlace1" : "MissedFromPlace2"; });

TEST_F(GameTickTest, TwoFishBitingElsewhereGiveOneMissForTheHigherLane)
{
    // The fisherman stands at place 2, so neither fish is his. The tick plays a single miss, for
    // lane 3, and leaves the lane 1 fish to be judged by a later tick, which is why it can still
    // be caught at the end.
    playing(1);
    light(E::Im_Fish13);
    light(E::Im_Fish35);
    const int phase = s.Phase;
    tick();
    EXPECT_EQ(s.MissLane, 3);
    EXPECT_EQ(s.Phase, phase) << "a miss tick keeps its phase";
    EXPECT_TRUE(device.timers().TimerMiss.Enabled());
    advance(1980);  // the whole fish-miss sequence
    EXPECT_EQ(s.MissCount, 1);
    EXPECT_FALSE(lit(E::Im_Fish35));
    EXPECT_TRUE(lit(E::Im_Stick3));
    EXPECT_TRUE(lit(E::Im_Fish13)) << "the lane-1 fish waits at its hook";
    EXPECT_TRUE(device.timers().TimerGioco.Enabled());
    moveTo(1);  // the fisherman can get there before the next tick
    advance(device.timers().TimerGioco.Interval());
    EXPECT_EQ(s.Score, 1);
}

TEST_F(GameTickTest, CatchTickOnlyCatchesAndMovesNothing)
{
    playing(1);
    // Lane 1 steps on phase 2, so Fish11 would go on to Fish12 here if a catch tick moved
    // anything. Fish13, on a hook with nobody there, would likewise be a miss if it were judged in
    // this tick.
    s.Phase = 2;
    light(E::Im_Fish24);
    // The tick did not bring this fish to the hook, so the bent line has to be set by hand along
    // with it.
    light(E::Im_Stick2A);
    light(E::Im_Stick2, false);
    light(E::Im_Fish13);
    light(E::Im_Fish11);
    tick();
    EXPECT_EQ(s.Score, 1);
    EXPECT_EQ(s.Phase, 2);
    EXPECT_TRUE(lit(E::Im_Fish11) && !lit(E::Im_Fish12)) << "lane 1 did not move";
    EXPECT_FALSE(device.timers().TimerMiss.Enabled());
    EXPECT_FALSE(s.CanMove);
    // A plain key press, not moveTo(): the move is refused, and moveTo() would loop forever.
    key(game::Key::Left);
    EXPECT_EQ(s.ManPos, 2) << "no moves during the catch sequence";
    advance(440);
    EXPECT_TRUE(s.CanMove);
    EXPECT_TRUE(lit(E::Im_Stick2) && !lit(E::Im_Man2C) && !lit(E::Im_Fish2Got));
    moveTo(1);
    advance(device.timers().TimerGioco.Interval());
    EXPECT_EQ(s.Score, 2) << "the other fish is judged after the catch sequence";
}

// One situation before a single tick, and whether that tick lights Fish0. A draw of 0 lets a fish
// in, where the other rules allow it.
struct EntryCase {
    const char* what;
    int phase;
    int score;
    int fishLimit;
    std::vector<E> fish;
    int draw;  // the entry draw of 3 (odd phases)
    bool enters;
};

// A failing case names itself and its situation rather than its bytes.
void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << '"' << c.what << "\" (phase " << c.phase << ", score " << c.score << ", limit " << c.fishLimit << ", "
        << c.fish.size() << " fish, draw " << c.draw << (c.enters ? ": enters)" : ": stays out)");
}

// The first two rows differ only in the score, which puts the limit between 40 and 41. FishLimit
// is compared with the fish already there: one fish under a limit of 2 lets another in, one fish
// under a limit of 1 does not. An empty screen overrides both the phase and the draw.
const EntryCase kEntryCases[] = {
    {"up to 40 never right behind one", 1, 40, 6, {E::Im_Fish11}, 0, false},
    {"from 41 right behind one", 1, 41, 6, {E::Im_Fish11}, 0, true},
    {"never behind two", 1, 41, 6, {E::Im_Fish11, E::Im_Fish12}, 0, false},
    {"the draw says no", 3, 41, 6, {E::Im_Fish31}, 1, false},
    {"lane 2 free", 3, 10, 2, {E::Im_Fish31}, 0, true},
    {"at FishLimit", 3, 10, 1, {E::Im_Fish31}, 0, false},
    {"above FishLimit", 5, 10, 2, {E::Im_Fish11, E::Im_Fish21, E::Im_Fish22}, 0, false},
    {"empty screen on an even phase", 2, 0, 1, {}, 0, true},
    {"empty screen against the draw", 1, 0, 1, {}, 2, true},
};

class EntryRules : public GameTickTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryRules, DecideWhetherAFishEnters)
{
    const EntryCase& c = GetParam();
    SCOPED_TRACE(c.what);
    {
        playing(1);
        // Set after playing(), because the ticks that run inside it change the phase.
        s.Phase = c.phase;
        s.Score = c.score;
        s.FishLimit = c.fishLimit;
        for (E f : c.fish)
            light(f);
        random.script = {c.draw};
        tick();
        EXPECT_EQ(lit(E::Im_Fish0), c.enters);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryRules, ::testing::ValuesIn(kEntryCases));

class CrabCatch : public GameTickTest, public ::testing::WithParamInterface<bool> {};

// The crab gives 2 points and the fish 1, and both are taken in the same tick, so the pair gives 2
// + 1 = 3. CrabCounter goes back to 1, the value from which the next crab draw is counted.
TEST_P(CrabCatch, AtTheFishermansLineScoresTwoOrThreeWithAFish)
{
    const bool withFish = GetParam();
    {
        playing(2);
        light(E::Im_Crab2);
        light(E::Im_Crab2A);
        if (withFish)
            light(E::Im_Fish24);
        s.CrabAge = 2;
        tick();
        EXPECT_EQ(s.Score, withFish ? 3 : 2);
        EXPECT_FALSE(lit(E::Im_Crab2) || lit(E::Im_Crab2A) || lit(E::Im_Stick2));
        EXPECT_TRUE(lit(E::Im_Man2C));
        EXPECT_EQ(lit(E::Im_Fish2Got), withFish);
        EXPECT_EQ(s.CrabAge, 0);
        EXPECT_EQ(s.CrabCounter, 1);
        advance(440);
        EXPECT_TRUE(lit(E::Im_Stick2));
    }
}

INSTANTIATE_TEST_SUITE_P(GameB, CrabCatch, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithFishOnTop" : "CrabAlone"; });

TEST_F(GameTickTest, CrabGettingAwayInAFishMissTickPlaysTheCrabMiss)
{
    playing(2);
    // This tick holds two misses: the crab getting away in lane 1 and the fish biting in lane 3.
    // Only the crab's sequence runs and only one miss is counted; the fish is not forgiven, since
    // the first tick after the sequence judges it.
    s.Phase = 1;
    s.CrabLine = 1;
    s.CrabAge = 3;
    light(E::Im_Crab1);
    light(E::Im_Crab1A);
    light(E::Im_Fish35);
    tick();
    EXPECT_FALSE(device.timers().TimerMiss.Enabled());
    EXPECT_TRUE(device.timers().TimerMiss2.Enabled());
    advance(2220);
    EXPECT_EQ(s.MissCount, 1);
    EXPECT_FALSE(lit(E::Im_Crab1) || lit(E::Im_Crab1A) || lit(E::Im_Crab1B));
    EXPECT_TRUE(lit(E::Im_Fish35)) << "the missed fish stays at its hook";
    EXPECT_FALSE(device.timers().TimerMiss2.Enabled());
    advance(device.timers().TimerGioco.Interval());
    EXPECT_TRUE(device.timers().TimerMiss.Enabled());
    EXPECT_EQ(s.MissLane, 3);
}

TEST_F(GameTickTest, CrabLeftAfterAFishMissNeverGetsAwayButCanBeCaught)
{
    playing(2);
    s.Phase = 3;
    s.CrabLine = 1;
    s.CrabAge = 1;
    light(E::Im_Crab1);
    light(E::Im_Crab1A);
    light(E::Im_Fish35);
    tick();
    advance(1980);
    ASSERT_EQ(s.MissCount, 1);
    EXPECT_EQ(s.CrabAge, 0);
    EXPECT_TRUE(lit(E::Im_Crab1));
    // The miss sequence has turned the tick timer on again, and its ticks would mix with those
    // called by hand.
    probe.timers().TimerGioco.SetEnabled(false);
    // Forty ticks cover more than six rounds of the six-tick lane cycle, so a crab still able to
    // leave would have had its turn. With CrabAge at 0 it stays until it is caught, for the usual
    // 2 points.
    for (int n = 0; n < 40; ++n) {
        tick();
        // Keep the lanes empty so that no fish miss interrupts.
        for (E f : {E::Im_Fish0, E::Im_Fish11, E::Im_Fish21, E::Im_Fish31})
            light(f, false);
        ASSERT_FALSE(device.timers().TimerMiss2.Enabled()) << "tick " << n;
    }
    EXPECT_TRUE(lit(E::Im_Crab1));
    moveTo(1);
    const int score = s.Score;
    tick();
    EXPECT_EQ(s.Score, score + 2);
}

TEST_F(GameTickTest, CrabDrawEveryFiveOddPhases)
{
    playing(2);
    s.Phase = 1;
    s.CrabCounter = 1;
    random.fallback = [](int n) { return n == 4 ? 0 : n == 3 ? 2 : n - 1; };  // a crab at line 3
    // Starting on phase 1, the odd phases fall on ticks 1, 3, 5, 7 and 9. These eight ticks hold
    // four of them, and the next tick is the fifth.
    for (int n = 0; n < 8; ++n)
        tick();
    EXPECT_FALSE(lit(E::Im_Crab3));
    tick();  // the fifth odd phase since the counter stood at 1
    EXPECT_TRUE(lit(E::Im_Crab3) && lit(E::Im_Crab3A) && !lit(E::Im_Crab3B));
    EXPECT_EQ(s.CrabLine, 3);
    EXPECT_EQ(s.CrabAge, 1);
}

TEST_F(GameTickTest, GameBDetourTakesThreeMovesAndCountsOnce)
{
    playing(2);
    s.Phase = 2;
    s.FishLimit = 6;
    light(E::Im_Fish11);
    // One scripted answer is enough: later draws of 7 get 6 from the fallback, and no further fish
    // turns off. The detour then goes 11A, 11B and back to 11 on ticks 1, 7 and 13.
    random.script = {0};  // the draw of 7 turns the fish off
    const int plays = host.plays(game::Sound::Fish);
    tick();
    EXPECT_TRUE(lit(E::Im_Fish11A) && !lit(E::Im_Fish11) && !lit(E::Im_Fish12));
    EXPECT_EQ(host.plays(game::Sound::Fish), plays + 1) << "a fish turning off plays the fish sound";
    for (int n = 0; n < 6; ++n)
        tick();
    EXPECT_TRUE(lit(E::Im_Fish11B) && !lit(E::Im_Fish11A));
    for (int n = 0; n < 6; ++n)
        tick();
    EXPECT_TRUE(lit(E::Im_Fish11) && !lit(E::Im_Fish11B)) << "back in the lane";

    // The lane pictures are put out so that only detour pictures are left to count. Two of them,
    // in lanes 1 and 3, add just one to the count between them.
    light(E::Im_Fish11, false);
    light(E::Im_Fish0, false);
    light(E::Im_Fish11A);
    light(E::Im_Fish32A);
    EXPECT_EQ(probe.fishCount(), 1);
}

TEST_F(GameTickTest, GameADrawsOnlyThrees)
{
    playing(1);
    random.asked.clear();
    for (int n = 0; n < 60; ++n) {
        tick();
        // Fish are taken off the hooks before the next tick can judge them, so no catch or miss
        // interrupts the 60 ticks. Game B's draws of 4 for a crab and of 7 for a detour must not
        // turn up among those asked.
        for (E f : {E::Im_Fish13, E::Im_Fish24, E::Im_Fish35})
            light(f, false);
    }
    for (int n : random.asked)
        EXPECT_EQ(n, 3);
    EXPECT_FALSE(lit(E::Im_Crab1) || lit(E::Im_Crab2) || lit(E::Im_Crab3));
}

}  // namespace
