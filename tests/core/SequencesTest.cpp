// Catch, fish-miss and crab-miss sequences, game over, the best score and the score blink.
#include "DeviceFixture.h"

using namespace quillfin;
using namespace quillfin::testing;
using game::MouseButton;
using E = lcd::Element;

namespace {

class SequencesTest : public DeviceTest {
protected:
    // Starts a game and lets the next tick find a fish biting at line 3 (fisherman at 2).
    void startAndMissLane3(int mode = 1)
    {
        key(mode == 1 ? game::Key::Left : game::Key::Right);
        advance(1050);
        biteAtLine3();
    }
    // Sets up the bite directly on the LCD: a fish in the top cell of lane 3, with Im_Stick3A lit
    // in place of Im_Stick3. It then steps 1 ms at a time, so it returns in the very millisecond
    // the miss sequence starts and the callers can count their times from there. The loop ends
    // only when TimerMiss runs, so the fisherman must not be where he would catch this fish.
    void biteAtLine3()
    {
        light(E::Im_Fish35);
        light(E::Im_Stick3A);
        light(E::Im_Stick3, false);
        while (!device.timers().TimerMiss.Enabled())
            advance(1);
    }
    // Plays game A to its end: the third miss, by a fish at line 3, with the score at `score`.
    void endGameAWithScore(int score)
    {
        key(game::Key::Left);
        advance(1050);
        s.Score = score;
        // With two misses already counted, the coming one is the third and ends the game.
        s.MissCount = 2;
        biteAtLine3();
        // The length of the whole fish-miss sequence: 240 ms to the first step and six more steps
        // of 290 ms, 240 + 1740 = 1980.
        advance(1980);
    }
    void crabMissAtLine1()
    {
        s.CrabLine = 1;
        s.CrabAge = 3;
        light(E::Im_Crab1);
        light(E::Im_Crab1A);
        while (!device.timers().TimerMiss2.Enabled())
            advance(1);
    }
    // Runs time forward to just before and just at `ms` from now, counting fish-sound plays.
    int playsWithin(timing::TimeMs ms)
    {
        const int before = host.plays(game::Sound::Fish);
        advance(ms);
        return host.plays(game::Sound::Fish) - before;
    }
};

// Steps fall at 240, 530, 820, 1110, 1400, 1690 and 1980 ms after the miss, with one fish sound
// each. Fish and stick go dark on the first step, are lit again on the second and end dark on the
// seventh.
TEST_F(SequencesTest, FishMissBlinksSevenStepsWithTheFishSound)
{
    startAndMissLane3();
    EXPECT_EQ(playsWithin(239), 0);
    EXPECT_EQ(playsWithin(1), 1) << "first step 240 ms after the miss";
    EXPECT_FALSE(lit(E::Im_Fish35) || lit(E::Im_Stick3A));
    EXPECT_EQ(playsWithin(290), 1);
    EXPECT_TRUE(lit(E::Im_Fish35) && lit(E::Im_Stick3A));
    EXPECT_EQ(playsWithin(290 * 3), 3);
    // Five steps have passed and the miss is still uncounted; the count and its marker change on
    // step 6, one step before play resumes.
    EXPECT_EQ(s.MissCount, 0);
    EXPECT_EQ(playsWithin(290), 1);  // step 6
    EXPECT_EQ(s.MissCount, 1);
    EXPECT_TRUE(lit(E::Im_Miss1));
    EXPECT_TRUE(device.timers().TimerMiss.Enabled());
    key(game::Key::Left);
    EXPECT_EQ(s.ManPos, 1) << "the fisherman moves during a miss sequence";
    EXPECT_EQ(playsWithin(289), 0);
    EXPECT_EQ(playsWithin(1), 1) << "step 7 at 1.98 s";
    EXPECT_FALSE(lit(E::Im_Fish35) || lit(E::Im_Stick3A));
    EXPECT_TRUE(lit(E::Im_Stick3));
    EXPECT_FALSE(device.timers().TimerMiss.Enabled());
    EXPECT_TRUE(device.timers().TimerGioco.Enabled() && device.timers().TimerGambe.Enabled());
    EXPECT_EQ(s.CrabCounter, 0);
}

// Sounds come at 480, 770, 1060, 1350, 1640, 1930 and 2220 ms. Im_Crab1A and Im_Crab1B take turns,
// one lit at a time, beginning with Im_Crab1A.
TEST_F(SequencesTest, CrabMissWorksTheClawsAfterASilentFirstStep)
{
    key(game::Key::Right);
    advance(1050);
    crabMissAtLine1();
    EXPECT_EQ(playsWithin(479), 0);
    EXPECT_EQ(playsWithin(1), 1) << "first sound 480 ms after the crab got away";
    EXPECT_TRUE(lit(E::Im_Crab1A) && !lit(E::Im_Crab1B));
    advance(290);
    EXPECT_TRUE(!lit(E::Im_Crab1A) && lit(E::Im_Crab1B));
    advance(290);
    EXPECT_TRUE(lit(E::Im_Crab1A) && !lit(E::Im_Crab1B));
    // Stops 1 ms short of the last step, so only the sounds at 1350, 1640 and 1930 ms fall inside.
    EXPECT_EQ(playsWithin(290 * 4 - 1), 3);
    EXPECT_TRUE(lit(E::Im_Crab1));
    EXPECT_EQ(s.MissCount, 1);
    EXPECT_EQ(playsWithin(1), 1) << "step 7 at 2.22 s";
    EXPECT_FALSE(lit(E::Im_Crab1) || lit(E::Im_Crab1A) || lit(E::Im_Crab1B));
    EXPECT_FALSE(device.timers().TimerMiss2.Enabled());
    EXPECT_TRUE(device.timers().TimerGioco.Enabled());
}

TEST_F(SequencesTest, ThirdMissByACrabEndsTheGameLikeOneByAFish)
{
    for (bool byCrab : {false, true}) {
        SCOPED_TRACE(byCrab ? "crab" : "fish");
        // Sets both best scores back to 0. Without this the second pass would meet the 9 left by
        // the first, and an equal score is not written.
        device.PM_8HiscoreClick();
        // Drops the two zeros the reset has just written, so that the single write expected below
        // is the one from game over.
        host.writes.clear();
        key(game::Key::Right);
        advance(1050);
        s.MissCount = 2;
        s.Score = 9;
        byCrab ? crabMissAtLine1() : biteAtLine3();
        // The crab sequence takes 480 + 6 * 290 = 2220 ms, the fish sequence 1980 ms.
        advance(byCrab ? 2220 : 1980);
        EXPECT_EQ(s.MissCount, 3);
        EXPECT_FALSE(s.Playing || s.CanMove);
        EXPECT_EQ(s.Mode, 2);
        EXPECT_EQ(s.HiScoreB, 9);
        ASSERT_EQ(host.writes.size(), 1u);
        EXPECT_EQ(host.writes[0], (std::pair<std::string, int>{"HiScoreB", 9}));
        EXPECT_TRUE(device.timers().TimerBlink.Enabled());
        EXPECT_FALSE(device.timers().TimerGioco.Enabled());
    }
}

// The blink alternates 100 ms of blank places with 350 ms of a number, the best score first and
// the final score next. Counted from game over: blank at 200 ms, 012 at 300, blank at 650, 007 at
// 750.
TEST_F(SequencesTest, BlinkAlternatesBestAndFinalScoreThenHandsOverToTheClock)
{
    s.HiScoreA = 12;
    endGameAWithScore(7);
    ASSERT_FALSE(s.Playing);
    EXPECT_TRUE(host.writes.empty()) << "7 does not beat 12";
    EXPECT_TRUE(lit(E::Im_Miss3)) << "markers stay during the blink";

    advance(200);                 // first event: the form's 200 ms
    EXPECT_EQ(number(), " ---");  // place 1 blank, places 2..4 dark
    advance(100);
    EXPECT_EQ(number(), " 012");
    advance(350);
    advance(100);
    EXPECT_EQ(number(), " 007");
    // 222 events take 49.6 s from the first.
    advance(49'600 - 100 - 350 - 100 - 1);
    // One millisecond before event 222. From the first event to that one there are 221 gaps: 110
    // pairs of 100 + 350 ms and one more of 100 ms, which makes 49,600. Even events show a number,
    // and the 111th number is again the best score.
    EXPECT_TRUE(device.timers().TimerBlink.Enabled());
    EXPECT_EQ(s.Mode, 1);
    advance(1);
    EXPECT_FALSE(device.timers().TimerBlink.Enabled());
    EXPECT_EQ(s.Mode, 0);
    EXPECT_EQ(number(), " 012") << "the last value shown is the best score";
    EXPECT_FALSE(lit(E::Im_Miss3));
    // 16:45 has to appear as 4:45 with the PM mark, which shows that the clock now owns the
    // digits.
    timeOfDay.set(16, 45);
    advance(1);
    EXPECT_EQ(number(), " 445");
    EXPECT_TRUE(lit(E::Im_TimePM));
    EXPECT_EQ(host.writes.size(), 0u);
    EXPECT_EQ(s.HiScoreB, 0);
}

TEST_F(SequencesTest, ArrowDuringTheBlinkStartsANewGameAndTimeStopsIt)
{
    for (bool arrow : {true, false}) {
        SCOPED_TRACE(arrow ? "arrow" : "TIME");
        key(game::Key::Left);
        advance(1050);
        s.MissCount = 2;
        biteAtLine3();
        // The sequence ends after 1980 ms; 5 s more is well inside a blink of nearly 50 s.
        advance(1980 + 5000);
        ASSERT_TRUE(device.timers().TimerBlink.Enabled());
        if (arrow) {
            // Right is pressed after a game started with Left, so the switch to mode 2 shows that
            // the key picks the new game rather than repeating the old one.
            device.FormKeyDown(game::Key::Right);
            EXPECT_EQ(s.Mode, 2);
            EXPECT_TRUE(s.Playing);
            EXPECT_TRUE(lit(E::Im_GameB) && !lit(E::Im_GameA));
            device.FormKeyUp(game::Key::Right);
            EXPECT_FALSE(device.timers().TimerBlink.Enabled());
            EXPECT_EQ(number(), " 000");
            // ACL puts an end to the game just started, so the second pass can begin its own with
            // Left.
            device.Puls_ACLMouseDown(MouseButton::Left);
            device.Puls_ACLMouseUp(MouseButton::Left);
        } else {
            device.Puls_TimeMouseDown(MouseButton::Left);
            EXPECT_FALSE(device.timers().TimerBlink.Enabled());
            EXPECT_EQ(number(), "1200");
            EXPECT_TRUE(lit(E::Im_TimePM));
            device.Puls_TimeMouseUp(MouseButton::Left);
            EXPECT_EQ(s.Mode, 0);
        }
    }
}

// TIME pressed during a game and held into its game over: the release inside the blink sets
// Mode 0 and starts the clock beside the blink. Returns the moment the blink began.
class TimeHeldIntoTheBlink : public SequencesTest {
protected:
    timing::TimeMs endGameAWithTimeHeld()
    {
        s.HiScoreA = 12;
        s.HiScoreB = 34;
        key(game::Key::Left);
        advance(1050);
        device.Puls_TimeMouseDown(MouseButton::Left);  // Playing: only the key goes down
        s.Score = 7;
        s.MissCount = 2;
        biteAtLine3();
        advance(1980);
        EXPECT_TRUE(device.timers().TimerBlink.Enabled());
        EXPECT_FALSE(s.Playing);
        return vt.now();
    }
};

// The blink's best-score steps read Mode: once the release has set it to 0 they show game B's
// best, though the game was A.
TEST_F(TimeHeldIntoTheBlink, BestScoreStepsShowGameBsBestOnceTheReleaseSetsMode0)
{
    const timing::TimeMs over = endGameAWithTimeHeld();
    // Events at 200 (dark), 300 (best), 650 (dark), 750 (score), 1100 (dark), 1200 (best).
    vt.runUntil(over + 300);
    EXPECT_EQ(number(), " 012") << "game A's best while Mode is 1";
    vt.runUntil(over + 750);
    EXPECT_EQ(number(), " 007");
    device.Puls_TimeMouseUp(MouseButton::Left);
    EXPECT_EQ(s.Mode, 0);
    vt.runUntil(over + 751);
    EXPECT_EQ(number(), "1030") << "the clock writes the places beside the blink";
    vt.runUntil(over + 1200);
    EXPECT_EQ(number(), " 034") << "Mode 0 is not 1: game B's best";
    vt.runUntil(over + 1650);
    EXPECT_EQ(number(), " 007");
    EXPECT_EQ(s.HiScoreA, 12);
    EXPECT_EQ(s.HiScoreB, 34);
}

// A second TIME press inside that blink finds Mode 0 already. It stops the blink all the same,
// and the screen it leaves must be the one every blink-stopping press leaves: the game-ready
// screen with the alarm time, not the ended game's fisherman, GAME A and miss marks.
TEST_F(TimeHeldIntoTheBlink, ASecondPressStopsTheBlinkOnTheGameReadyScreen)
{
    const timing::TimeMs over = endGameAWithTimeHeld();
    vt.runUntil(over + 750);
    device.Puls_TimeMouseUp(MouseButton::Left);
    vt.runUntil(over + 1300);
    ASSERT_TRUE(device.timers().TimerBlink.Enabled());
    ASSERT_TRUE(lit(E::Im_Man2) && lit(E::Im_GameA) && lit(E::Im_Miss3));

    device.Puls_TimeMouseDown(MouseButton::Left);
    EXPECT_FALSE(device.timers().TimerBlink.Enabled());
    const std::string readyWithAlarm = "Im_Stick1 Im_Stick2 Im_Stick3 Im_TimePM Im_NumPos1=1 Im_NumPos2=2 Im_TimePP "
                                       "Im_NumPos3=0 Im_NumPos4=0 Im_Note";
    EXPECT_EQ(device.lcd().describeLit(), readyWithAlarm);
    EXPECT_EQ(s.MissCount, 0);
    vt.runUntil(over + 3000);
    EXPECT_EQ(device.lcd().describeLit(), readyWithAlarm) << "held: the alarm time stays";

    device.Puls_TimeMouseUp(MouseButton::Left);
    vt.runUntil(over + 3001);
    EXPECT_EQ(device.lcd().describeLit(), "Im_Stick1 Im_Stick2 Im_Stick3 Im_TimeAM Im_NumPos1=1 Im_NumPos2=0 "
                                          "Im_TimePP Im_NumPos3=3 Im_NumPos4=0 Im_Note")
        << "the clock runs on the game-ready screen";
}

// The fish stands at the top of lane 2, where the fisherman is, so the bite becomes a catch. The
// catch picture holds through 439 ms and is gone at 440, when the stick returns and the game
// timers run again.
TEST_F(SequencesTest, CatchSequenceResumesAfter440ms)
{
    key(game::Key::Left);
    advance(1050);
    light(E::Im_Fish24);
    light(E::Im_Stick2A);
    light(E::Im_Stick2, false);
    while (!device.timers().TimerGot.Enabled())
        advance(1);
    EXPECT_TRUE(lit(E::Im_Man2C) && lit(E::Im_Fish2Got));
    advance(439);
    EXPECT_TRUE(lit(E::Im_Man2C));
    advance(1);
    EXPECT_FALSE(lit(E::Im_Man2C) || lit(E::Im_Fish2Got));
    EXPECT_TRUE(lit(E::Im_Stick2));
    EXPECT_TRUE(s.CanMove);
    EXPECT_FALSE(device.timers().TimerGot.Enabled());
    EXPECT_TRUE(device.timers().TimerGioco.Enabled() && device.timers().TimerGambe.Enabled());
}

// A best score must be beaten, not equalled. The second game scores 5 against 0 and does try to
// write; the refusal costs one error box but undoes neither the new best in memory nor the blink.
TEST_F(SequencesTest, EqualScoreWritesNothingAndARefusedWriteIsReportedButTheBlinkStarts)
{
    s.HiScoreA = 0;
    endGameAWithScore(0);
    EXPECT_TRUE(host.writes.empty()) << "0 does not beat 0";

    host.refuseWrites = true;
    endGameAWithScore(5);
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_EQ(host.errorBoxes[0].first, "Quillfin (Horvik) Simulator");
    EXPECT_EQ(host.errorBoxes[0].second, "Failed to set data for 'HiScoreA'");
    EXPECT_EQ(s.HiScoreA, 5) << "the new best stays in memory";
    EXPECT_TRUE(device.timers().TimerBlink.Enabled());
}

// A stored best above 999 shows as its last three digits; a game that beats what the player
// saw is the new best, on the screen and in the store.
struct LargeStoredBestCase {
    const char* stored;
    int score;
    const char* after;
};

// SequencesTest already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring that base in a second time.
class LargeStoredBestTest : public SequencesTest, public ::testing::WithParamInterface<LargeStoredBestCase> {};

TEST_P(LargeStoredBestTest, GameOverBeatingTheShownBestWritesIt)
{
    const LargeStoredBestCase& c = GetParam();
    host.stored = {{"HiScoreA", c.stored}};
    // Memory is set by hand to match the store, because the device reads the store at start-up and
    // not when the test changes it.
    s.HiScoreA = std::stoi(c.stored);
    endGameAWithScore(c.score);
    EXPECT_EQ(host.stored["HiScoreA"], c.after);
    EXPECT_TRUE(host.errorBoxes.empty());
}

// 1001 is seen as 001, so 3 beats it and is stored. 1500 is seen as 500: 501 beats it, while 400
// does not and leaves the stored text as it was.
INSTANTIATE_TEST_SUITE_P(SequencesTest, LargeStoredBestTest,
                         ::testing::Values(LargeStoredBestCase{"1001", 3, "3"}, LargeStoredBestCase{"1500", 501, "501"},
                                           LargeStoredBestCase{"1500", 400, "1500"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // underscore between the two numbers.
                             return std::string(info.param.stored) + "_" + std::to_string(info.param.score);
                         });

// Another copy of the program may have stored a better score since this one read its own.
TEST_F(SequencesTest, GameOverNeverLowersABestScoreStoredMeanwhile)
{
    host.stored["HiScoreA"] = "50";
    // 7 beats the best this run knows but not the stored 50, so memory takes the 7 and the store
    // is left alone.
    endGameAWithScore(7);
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(host.stored["HiScoreA"], "50");
    EXPECT_EQ(s.HiScoreA, 7) << "this run's best stays in memory";
    EXPECT_TRUE(host.errorBoxes.empty());
    EXPECT_TRUE(device.timers().TimerBlink.Enabled());

    endGameAWithScore(60);
    // 60 beats both the 7 in memory and the 50 in the store. The list covers both games, so it
    // also confirms that the first wrote nothing.
    EXPECT_EQ(host.writes, (std::vector<std::pair<std::string, int>>{{"HiScoreA", 60}}));
}

}  // namespace
