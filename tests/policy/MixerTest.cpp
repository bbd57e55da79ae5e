// The mix, pulled block by block as the audio callback pulls it: every sample is known.
#include "policy/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

using quillfin::policy::Mixer;

namespace {

// Loads sounds with known samples into a Mixer, sends it play, stop and gain commands and compares
// what mix writes, sample by sample. Commands wait for the next mix call, so the tests alternate
// them with pull, which also stands for the passing of time. Constant sounds from level show in
// the sum as runs of equal values; those from ramp tell which frame is playing. Unless a test says
// otherwise, one mix call covers this many frames.
constexpr int kBlock = 256;

std::vector<std::int16_t> level(std::int16_t value, std::size_t frames)
{
    return std::vector<std::int16_t>(frames, value);
}

// Sample i holds i + 1, so a value tells its frame and 0 is left to mean silence. Counts above
// 32767 would not fit in sixteen bits.
std::vector<std::int16_t> ramp(std::size_t frames)
{
    std::vector<std::int16_t> v(frames);
    std::iota(v.begin(), v.end(), std::int16_t{1});
    return v;
}

// The buffer starts out as -1, so a frame that mix leaves unwritten does not pass for silence. The
// last block is cut to what is left: 600 frames would be pulled as 256, 256 and 88.
std::vector<std::int16_t> pull(Mixer& mixer, int frames, int block = kBlock)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames), -1);
    for (int at = 0; at < frames; at += block)
        mixer.mix(out.data() + at, std::min(block, frames - at));
    return out;
}

// Runs of equal samples, as (value, count): the shape of a mix of constant levels.
std::vector<std::pair<int, int>> runs(const std::vector<std::int16_t>& v)
{
    std::vector<std::pair<int, int>> r;
    for (std::int16_t s : v) {
        // A new run starts at zero and is counted below with the rest: 7, 7, 0 gives (7, 2), (0,
        // 1).
        if (r.empty() || r.back().first != s)
            r.emplace_back(s, 0);
        ++r.back().second;
    }
    return r;
}

using Runs = std::vector<std::pair<int, int>>;

TEST(MixerTest, SumsTheSoundingChannelsSampleBySample)
{
    Mixer mixer;
    mixer.load(0, level(100, 100));
    mixer.load(1, level(1000, 300));
    mixer.load(2, level(2000, 600));
    mixer.play(0, 0);
    mixer.play(1, 0);
    mixer.play(2, 0);
    // The sounds end at frames 100, 300 and 600. All three sum to 3100 for 100 frames, two to 3000
    // for 200, the last gives 2000 for 300, and 424 of the 1024 stay silent. No end falls on a
    // block edge, so a channel must drop out in mid-block.
    EXPECT_EQ(runs(pull(mixer, 1024)), (Runs{{3100, 100}, {3000, 200}, {2000, 300}, {0, 424}}));
}

TEST(MixerTest, TheGainScalesTheSumBeforeTheClipFromTheNextBlockOn)
{
    const struct {
        // The expected values are the sum times gain over 256: 3000 at 192 is 2250. Two samples of
        // 30000 at 128 show the order, as 60000 halves to 30000, while clipping first would leave
        // about 16383.
        int gain;
        std::int16_t a;
        std::int16_t b;
        int expected;
    } cases[] = {
        {Mixer::kFullGain, 1000, 2000, 3000},
        {192, 1000, 2000, 2250},
        {128, 1000, 2000, 1500},
        {64, 1000, 2000, 750},
        {0, 1000, 2000, 0},
        {128, 30000, 30000, 30000},                    // no clip at half
        {Mixer::kFullGain + 50, 30000, 30000, 32767},  // above full is full, clipped
        {-5, 1000, 2000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain);
        Mixer mixer;
        // Two blocks long, so that the sound still fills the block pulled after the gain is set.
        mixer.load(0, level(c.a, kBlock * 2));
        mixer.load(1, level(c.b, kBlock * 2));
        mixer.play(0, 0);
        mixer.play(1, 0);
        const std::vector<std::int16_t> before = pull(mixer, kBlock);
        EXPECT_EQ(before.front(), std::clamp(c.a + c.b, -32768, 32767)) << "full until set";
        mixer.setGain(c.gain);
        EXPECT_EQ(runs(pull(mixer, kBlock)), (Runs{{c.expected, kBlock}}));
    }
}

TEST(MixerTest, ClipsTheSumToSixteenBits)
{
    // The row 32767, 1, -1 needs a single clip on the whole sum: clipping after each channel would
    // end at 32766.
    const struct {
        std::int16_t a, b, c;
        std::int16_t mixed;
    } cases[] = {
        {30000, 30000, 0, 32767},         {-30000, -30000, 0, -32768}, {32767, 32767, 32767, 32767},
        {-32768, -32768, -32768, -32768}, {30000, -30000, 5, 5},       {32767, 1, -1, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b << " + " << c.c);
        Mixer mixer;
        mixer.load(0, level(c.a, 10));
        mixer.load(1, level(c.b, 10));
        mixer.load(2, level(c.c, 10));
        for (int ch = 0; ch < Mixer::kChannelCount; ++ch)
            mixer.play(ch, 0);
        EXPECT_EQ(runs(pull(mixer, 10)), (Runs{{c.mixed, 10}}));
    }
}

TEST(MixerTest, PlaysFromThePositionToTheEnd)
{
    const struct {
        // A start at or past the end is silence, not an error: of 1000 frames, 999 leaves one
        // sample and 1000 none.
        std::size_t from;
        int firstSample;  // 0: nothing sounds
        int sounding;
    } cases[] = {{0, 1, 1000}, {1, 2, 999}, {400, 401, 600}, {999, 1000, 1}, {1000, 0, 0}, {5000, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from frame " << c.from);
        Mixer mixer;
        mixer.load(1, ramp(1000));
        mixer.play(1, c.from);
        const auto out = pull(mixer, 1500, 100);
        EXPECT_EQ(out[0], c.firstSample);
        // The ramp holds no zero, so the first one found marks the end of the sound.
        const auto silentFrom = std::find(out.begin(), out.end(), 0) - out.begin();
        EXPECT_EQ(silentFrom, c.sounding);
        EXPECT_EQ(std::count(out.begin(), out.end(), 0), 1500 - c.sounding) << "silence after the end";
        // Steps of exactly one across the 100-frame blocks show that no frame is lost or repeated
        // between two mix calls.
        for (int i = 1; i < c.sounding; ++i)
            ASSERT_EQ(out[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(i) - 1] + 1) << "at " << i;
    }
}

TEST(MixerTest, CommandsTakeEffectAtTheNextBlockAndTheLatestWins)
{
    Mixer mixer;
    mixer.load(0, ramp(2000));
    mixer.load(1, level(5, 2000));
    mixer.play(0, 0);
    mixer.play(1, 0);
    auto out = pull(mixer, kBlock);
    // Frame 255 of the ramp holds 256, and the other channel adds 5.
    EXPECT_EQ(out[kBlock - 1], kBlock + 5);

    // Stopped: silent from the next block on, the other channel untouched.
    mixer.stop(0);
    out = pull(mixer, kBlock);
    EXPECT_EQ(runs(out), (Runs{{5, kBlock}}));

    // Played again from a position: the ramp goes on from there.
    mixer.play(0, 1000);
    out = pull(mixer, kBlock);
    EXPECT_EQ(out[0], 1001 + 5);

    // A play while playing starts over from its own position.
    mixer.play(0, 10);
    out = pull(mixer, kBlock);
    EXPECT_EQ(out[0], 11 + 5);

    // Several commands between two blocks: only the latest counts.
    mixer.play(0, 0);
    mixer.stop(0);
    EXPECT_EQ(runs(pull(mixer, kBlock)), (Runs{{5, kBlock}}));
    mixer.stop(0);
    mixer.play(0, 1500);
    EXPECT_EQ(pull(mixer, kBlock)[0], 1501 + 5);
    // Counts the plays a block picked up, not the calls: of five plays on this channel, the one
    // followed at once by a stop is not counted.
    EXPECT_EQ(mixer.playsTakenUp(0), 4u);
    EXPECT_EQ(mixer.playsTakenUp(1), 1u);
}

TEST(MixerTest, ANewSoundDropsThePlayOfTheOldOne)
{
    Mixer mixer;
    mixer.load(2, level(700, 500));
    mixer.play(2, 0);
    // The first play is still waiting here. Were it kept, the new sound would start without having
    // been asked for.
    mixer.load(2, level(900, 200));
    EXPECT_EQ(runs(pull(mixer, 512)), (Runs{{0, 512}}));
    EXPECT_EQ(mixer.length(2), 200u);
    mixer.play(2, 0);
    EXPECT_EQ(runs(pull(mixer, 512)), (Runs{{900, 200}, {0, 312}}));
}

TEST(MixerTest, IdleOnlyWhenEveryCommandIsTakenUpAndNothingSounds)
{
    Mixer mixer;
    EXPECT_TRUE(mixer.idle());
    mixer.load(1, level(1, 600));

    mixer.play(1, 0);
    EXPECT_FALSE(mixer.idle()) << "a play on its way";
    pull(mixer, kBlock);
    EXPECT_FALSE(mixer.idle()) << "a sound still sounding";
    pull(mixer, kBlock);
    EXPECT_FALSE(mixer.idle());
    // 600 frames are 256, 256 and 88, so the third block holds the last of them.
    pull(mixer, kBlock);  // the block in which the sound ends
    EXPECT_TRUE(mixer.idle());

    // Even a stop on a silent channel counts as pending until a block takes it up.
    mixer.stop(1);
    EXPECT_FALSE(mixer.idle()) << "a stop on its way";
    pull(mixer, kBlock);
    EXPECT_TRUE(mixer.idle());

    mixer.play(1, 0);
    pull(mixer, kBlock);
    mixer.stop(1);
    pull(mixer, kBlock);
    EXPECT_TRUE(mixer.idle()) << "stopped in the middle";
}

TEST(MixerTest, ResetDropsCommandsOnTheirWayAndSilencesEveryChannel)
{
    Mixer mixer;
    mixer.load(0, level(3, 1000));
    mixer.load(1, level(30, 1000));
    mixer.play(0, 0);
    pull(mixer, kBlock);
    // No block is pulled before the reset, so this play is never taken up and its count stays 0,
    // while channel 0 is cut off in mid-sound.
    mixer.play(1, 0);
    mixer.reset();
    EXPECT_TRUE(mixer.idle());
    EXPECT_EQ(runs(pull(mixer, kBlock)), (Runs{{0, kBlock}}));
    EXPECT_EQ(mixer.playsTakenUp(1), 0u);
    // The sounds are still there for the next play.
    mixer.play(1, 0);
    EXPECT_EQ(runs(pull(mixer, kBlock)), (Runs{{30, kBlock}}));
}

TEST(MixerTest, ChannelsOutOfRangeAreIgnored)
{
    Mixer mixer;
    // The nearest index outside the range on either side.
    for (int ch : {-1, Mixer::kChannelCount}) {
        mixer.load(ch, level(9, 100));
        mixer.play(ch, 0);
        mixer.stop(ch);
        EXPECT_EQ(mixer.length(ch), 0u);
        EXPECT_EQ(mixer.playsTakenUp(ch), 0u);
    }
    EXPECT_TRUE(mixer.idle());
    EXPECT_EQ(runs(pull(mixer, kBlock)), (Runs{{0, kBlock}}));
}

}  // namespace
