// What the device asks of its sound players and its best-score store, and the start-up check.
#include "DeviceFixture.h"

using namespace quillfin;
using namespace quillfin::testing;
using game::MouseButton;
using E = lcd::Element;

namespace {

class PlayerTest : public DeviceTest {
protected:
    // Returns the host calls recorded since index `from`. Tests note calls.size() first, so that
    // earlier calls, such as those of start-up, stay out of the comparison. An entry like
    // play:1@120 means channel 1 played from 120 ms; channels are numbered in opening order:
    // start, fish, catch.
    std::vector<std::string> log(std::size_t from) const
    {
        return {host.calls.begin() + static_cast<long>(from), host.calls.end()};
    }
};

using Log = std::vector<std::string>;

TEST_F(PlayerTest, PlayWhilePlayingChangesNothingPlayAtTheEndStartsOver)
{
    // The second Play comes at 290 ms. A 200 ms sound is over by then and starts again from 0; a
    // 500 ms sound is still running, so the call adds nothing to the log.
    for (long long length : {200, 500}) {
        SCOPED_TRACE(length);
        // The length has to be in place before the Open on the next line, just as Startup sets its
        // failing length before FormCreate.
        host.lengths[1] = length;
        ASSERT_TRUE(probe.players().MPlayerFish.Open("./SOUND/FISH.WAV"));
        const auto from = host.calls.size();
        probe.players().MPlayerFish.Play();
        advance(290);
        probe.players().MPlayerFish.Play();
        // Long enough for either sound to finish before the next pass.
        advance(1000);
        if (length == 200)
            EXPECT_EQ(log(from), (Log{"play:1@0", "play:1@0"})) << "two whole sounds";
        else
            EXPECT_EQ(log(from), (Log{"play:1@0"})) << "one sound of 500 ms";
    }
}

TEST_F(PlayerTest, StopKeepsThePositionAndTheNextPlayGoesOnFromIt)
{
    const auto from = host.calls.size();
    probe.players().MPlayerFish.Play();
    advance(120);
    probe.players().MPlayerFish.Stop();  // a catch cuts the fish sound at once
    probe.players().MPlayerFish.Stop();
    probe.players().MPlayerFish.Play();  // plays only the rest
    // 120 ms were played before the stop and 80 ms after it, which brings the sound to its end at
    // 200 ms. The next Play therefore starts from 0 and not from 200.
    advance(80);
    probe.players().MPlayerFish.Play();  // it ended: whole again
    EXPECT_EQ(log(from), (Log{"play:1@0", "stop:1", "play:1@120", "play:1@0"}));
}

// Unlike the fish sound, which keeps its place when stopped, the start tune is back at position 0
// after the cut, so the next game plays it whole.
TEST_F(PlayerTest, StartTuneCutAtTheFirstMissPlaysFromItsStartNextGame)
{
    key(game::Key::Left);
    advance(1050);
    light(E::Im_Fish35);
    advance(device.timers().TimerGioco.Interval());  // miss 1.17 s into a 1.5 s tune
    ASSERT_TRUE(device.timers().TimerMiss.Enabled());
    EXPECT_EQ(host.calls.back(), "stop:0");
    EXPECT_EQ(device.players().MPlayerStart.position(), 0);
    device.Puls_ACLMouseDown(MouseButton::Left);
    device.Puls_ACLMouseUp(MouseButton::Left);
    key(game::Key::Left);
    EXPECT_EQ(host.calls.back(), "play:0@0");
}

TEST_F(PlayerTest, AclAfterTheTuneEndedIsSilentAndLeavesItAtItsStart)
{
    key(game::Key::Left);
    // Past the end of the 1.5 s tune, so ACL finds it already finished.
    advance(2000);
    const auto from = host.calls.size();
    device.Puls_ACLMouseDown(MouseButton::Left);
    device.Puls_ACLMouseUp(MouseButton::Left);
    EXPECT_EQ(device.players().MPlayerStart.position(), 0);
    // rfind with position 0 matches only at the start of the entry, so other calls, such as a
    // stop, are allowed and only a play fails.
    for (const auto& entry : log(from))
        EXPECT_NE(entry.rfind("play", 0), 0u) << entry;
}

TEST_F(PlayerTest, CatchStopsTheFishSoundAndPlaysTheCatchSound)
{
    key(game::Key::Left);
    advance(1050);
    probe.players().MPlayerFish.Play();
    light(E::Im_Fish24);
    const auto from = host.calls.size();
    // One interval is enough for the tick that finds the fish at the fisherman's line. The stop of
    // channel 1 must come before the play of channel 2.
    advance(device.timers().TimerGioco.Interval());
    EXPECT_EQ(log(from), (Log{"stop:1", "play:2@0"}));
}

struct StartupCase {
    const char* what;
    int failingChannel;  // -1: none
    // The paths tried, including the one that failed: a missing first sound leaves one entry, a
    // missing third leaves all three.
    Log opened;
};

void PrintTo(const StartupCase& c, std::ostream* os)
{
    *os << c.what;
}

class Startup : public ::testing::TestWithParam<StartupCase> {};

TEST_P(Startup, OpensSoundsInOrderAndStopsAtTheFirstFailure)
{
    const auto& c = GetParam();
    timing::VirtualTime vt;
    timing::ClockedTimeOfDay tod(vt.clock());
    ScriptedRandom random;
    RecordingHost host;
    // A length of -1 makes the host refuse to open that channel. It must be set before FormCreate,
    // which opens the sounds.
    if (c.failingChannel >= 0)
        host.lengths[c.failingChannel] = -1;
    game::Device device(vt.scheduler(), tod, random, host);
    device.FormCreate();
    EXPECT_EQ(host.opened, c.opened);
    if (c.failingChannel < 0) {
        EXPECT_TRUE(host.errorBoxes.empty());
        EXPECT_EQ(host.quitRequests, 0);
    } else {
        ASSERT_EQ(host.errorBoxes.size(), 1u);
        EXPECT_EQ(host.errorBoxes[0].first, "Error");
        EXPECT_EQ(host.errorBoxes[0].second,
                  "Sound folder is not properly installed. Read instructions then reinstall.");
        // Quitting is only requested from the host. FormCreate still runs to its end, which is why
        // the mode and the lit segment below are the same in all cases.
        EXPECT_EQ(host.quitRequests, 1);
    }
    // Start-up goes on to its end either way.
    EXPECT_EQ(device.state().Mode, 3);
    EXPECT_TRUE(device.lcd().lit(E::Im_Miss3));
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, Startup,
    ::testing::Values(StartupCase{"AllPresent", -1, {"./SOUND/START.WAV", "./SOUND/FISH.WAV", "./SOUND/GOT.WAV"}},
                      StartupCase{"StartMissing", 0, {"./SOUND/START.WAV"}},
                      StartupCase{"GotMissing", 2, {"./SOUND/START.WAV", "./SOUND/FISH.WAV", "./SOUND/GOT.WAV"}}),
    [](const auto& info) { return std::string(info.param.what); });

// The stored text must be a number as a whole: 12x is not read as 12 but leaves the default 0.
TEST(BestScores, ReadAtStartUpUnderEitherCaseWithInMemoryDefaults)
{
    timing::VirtualTime vt;
    timing::ClockedTimeOfDay tod(vt.clock());
    ScriptedRandom random;
    RecordingHost host;
    host.stored = {{"HiScoreA", "42"}, {"HiScoreB", "12x"}};
    game::Device device(vt.scheduler(), tod, random, host);
    device.FormCreate();
    EXPECT_EQ(device.state().HiScoreA, 42);
    EXPECT_EQ(device.state().HiScoreB, 0);
}

// The host of the tests and replays reads stored text as the program's own stores do.
TEST(BestScores, ReadAtStartUpByTheShippedStoresRule)
{
    timing::VirtualTime vt;
    timing::ClockedTimeOfDay tod(vt.clock());
    ScriptedRandom random;
    RecordingHost host;
    // Names match whatever their case, and a leading space or plus sign is accepted in the value.
    host.stored = {{"hiscorea", " 42"}, {"HISCOREB", "+7"}};
    game::Device device(vt.scheduler(), tod, random, host);
    device.FormCreate();
    EXPECT_EQ(device.state().HiScoreA, 42);
    EXPECT_EQ(device.state().HiScoreB, 7);
}

// The reset clears the scores in memory and writes A, then B, then beeps. In the refused round the
// write for A fails, so B is not tried and the beep is not reached: one error box, and the beep
// count stays at 1.
TEST_F(DeviceTest, ResetWritesZeroUnderBothNamesAndBeeps)
{
    s.HiScoreA = 40;
    s.HiScoreB = 30;
    host.stored = {{"HiScoreA", "40"}, {"HiScoreB", "30"}};
    // Taken before the reset, to be compared with the lit elements afterwards.
    const std::string screen = device.lcd().describeLit();
    device.PM_8HiscoreClick();
    EXPECT_EQ(s.HiScoreA, 0);
    EXPECT_EQ(s.HiScoreB, 0);
    EXPECT_EQ(host.writes, (std::vector<std::pair<std::string, int>>{{"HiScoreA", 0}, {"HiScoreB", 0}}));
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(device.lcd().describeLit(), screen) << "the LCD is not touched";

    host.refuseWrites = true;
    device.PM_8HiscoreClick();
    EXPECT_EQ(host.errorBoxes.size(), 1u) << "the steps after the failed write are skipped";
    EXPECT_EQ(host.beeps, 1);
}

}  // namespace
