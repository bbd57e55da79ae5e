// The core frame by frame: against the device in virtual time, the latency of a press, and
// frames run again after a load of a saved state.
#include "CoreDriver.h"

#include "lcd/Catalogue.h"
#include "libretro/RetroCore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillfin::libretro {
namespace {

using testing::gameA;
using testing::msOfDay;
using testing::PadScript;
using testing::TwinDevice;

TEST(RetroCoreFrames, EveryFrameShowsWhatTheDeviceShowsAtTheFramesEnd)
{
    const PadScript pad = gameA();
    RetroCore core;
    core.startTimeAt(msOfDay(10, 0));
    TwinDevice twin(10, 0);
    for (std::uint64_t f = 0; f < 2600; ++f) {
        core.runFrame(pad.at(f));
        twin.runFrame(f, pad.at(f));
        ASSERT_EQ(core.lcd().describeLit(), twin.device().lcd().describeLit()) << "frame " << f;
        ASSERT_EQ(core.device().state().Score, twin.device().state().Score) << "frame " << f;
    }
    // The script did play: the game ran and ACL ended it in the all-segments screen.
    EXPECT_EQ(core.device().state().Mode, 3);
    EXPECT_EQ(core.frame(), 2600u);
    EXPECT_EQ(RetroCore::startMs(60), 1000);
    EXPECT_EQ(RetroCore::startMs(1), 16);
}

TEST(RetroCoreFrames, APressIsShownOnTheFrameItCameIn)
{
    RetroCore core;
    core.startTimeAt(msOfDay(9, 30));
    PadScript pad;
    pad.hold('L', 2, 2);
    std::uint64_t f = 0;
    for (; f < 90; ++f)
        core.runFrame(pad.at(f));
    ASSERT_TRUE(core.device().state().CanMove);
    ASSERT_EQ(core.device().state().ManPos, 2);
    // Left on frame 90: the fisherman stands at place 1 in that very frame's picture.
    RetroCore::Input left;
    left.left = true;
    core.runFrame(left);
    EXPECT_TRUE(core.lcd().lit(lcd::Element::Im_Man1));
    EXPECT_FALSE(core.lcd().lit(lcd::Element::Im_Man2));
    // Held on, it moves him no further; a second press does.
    core.runFrame(left);
    core.runFrame({});
    left.left = false;
    left.right = true;
    core.runFrame(left);
    EXPECT_TRUE(core.lcd().lit(lcd::Element::Im_Man2));
}

struct Frame {
    std::vector<std::uint32_t> pixels;
    std::vector<std::int16_t> samples;
    std::string lit;
    bool operator==(const Frame&) const = default;
};

Frame take(const RetroCore& core)
{
    return {std::vector<std::uint32_t>(core.pixels(), core.pixels() + core.width() * core.height()), core.samples(),
            core.lcd().describeLit()};
}

std::vector<std::uint8_t> save(const RetroCore& core)
{
    std::vector<std::uint8_t> state(RetroCore::stateBytes());
    EXPECT_TRUE(core.saveState(state));
    return state;
}

// Frames run again from a saved state (rewind, run-ahead) come out exactly as the first time:
// picture, sound and LCD, with the machine's clock as with a fixed one. The first save comes
// before the game starts, so the game's draws are seeded inside frames that run twice.
void rerunsAreIdentical(bool fixedTime)
{
    const PadScript pad = gameA(100000, 40);
    RetroCore core;
    if (fixedTime)
        core.startTimeAt(msOfDay(23, 59));
    for (std::uint64_t f = 0; f < 30; ++f)
        core.runFrame(pad.at(f));
    for (std::uint64_t at : {30u, 400u, 777u}) {
        while (core.frame() < at)
            core.runFrame(pad.at(core.frame()));
        const std::vector<std::uint8_t> state = save(core);
        std::vector<Frame> first;
        for (int i = 0; i < 240; ++i) {
            core.runFrame(pad.at(core.frame()));
            first.push_back(take(core));
        }
        ASSERT_TRUE(core.loadState(state));
        EXPECT_EQ(core.frame(), at);
        for (int i = 0; i < 240; ++i) {
            core.runFrame(pad.at(core.frame()));
            ASSERT_TRUE(take(core) == first[static_cast<std::size_t>(i)]) << "frame " << at + i << " after the load";
        }
    }
}

TEST(RetroCoreStates, FramesRunAgainAreIdenticalOnAFixedClock)
{
    rerunsAreIdentical(true);
}

TEST(RetroCoreStates, FramesRunAgainAreIdenticalOnTheMachinesClock)
{
    rerunsAreIdentical(false);
}

TEST(RetroCoreStates, AStateLoadedIntoAnotherCoreGoesOnTheSame)
{
    const PadScript pad = gameA(100000);
    RetroCore a;
    a.startTimeAt(msOfDay(8, 0));
    for (std::uint64_t f = 0; f < 500; ++f)
        a.runFrame(pad.at(f));
    RetroCore b;
    b.startTimeAt(msOfDay(8, 0));
    ASSERT_TRUE(b.loadState(save(a)));
    for (std::uint64_t f = 500; f < 900; ++f) {
        a.runFrame(pad.at(f));
        b.runFrame(pad.at(f));
        ASSERT_TRUE(take(a) == take(b)) << "frame " << f;
    }
}

TEST(RetroCoreStates, AStateHasOneSizeAndADamagedOneChangesNothing)
{
    const PadScript pad = gameA(100000);
    RetroCore core;
    core.startTimeAt(msOfDay(12, 0));
    std::vector<std::uint8_t> state(RetroCore::stateBytes() + 16, 0xee);
    EXPECT_FALSE(core.saveState(state)) << "nothing to save before the device is made";
    core.runFrame({});
    const std::size_t size = RetroCore::stateBytes();
    const std::vector<std::uint8_t> early = save(core);
    for (std::uint64_t f = 1; f < 600; ++f)
        core.runFrame(pad.at(f));
    ASSERT_TRUE(core.device().state().Playing);
    EXPECT_EQ(RetroCore::stateBytes(), size);
    EXPECT_FALSE(core.saveState(std::span<std::uint8_t>(state.data(), size - 1)));

    const std::vector<std::uint8_t> good = save(core);
    RetroCore twin;
    twin.startTimeAt(msOfDay(12, 0));
    twin.runFrame({});
    ASSERT_TRUE(twin.loadState(good));

    struct Damage {
        const char* what;
        std::size_t at;
    };
    const Damage damages[] = {{"magic", 0}, {"version", 4}, {"device block", 40}, {"checksum", size - 1}};
    for (const Damage& d : damages) {
        std::vector<std::uint8_t> bad = good;
        bad[d.at] ^= 0x5a;
        EXPECT_FALSE(core.loadState(bad)) << d.what;
    }
    EXPECT_FALSE(core.loadState(std::span<const std::uint8_t>(good.data(), size - 1)));
    // The refusals left the core where it was: it goes on as its twin does.
    for (std::uint64_t f = 600; f < 800; ++f) {
        core.runFrame(pad.at(f));
        twin.runFrame(pad.at(f));
        ASSERT_TRUE(take(core) == take(twin)) << "frame " << f;
    }
    // And an early state takes the core back to the all-segments screen.
    ASSERT_TRUE(core.loadState(early));
    EXPECT_EQ(core.device().state().Mode, 3);
    EXPECT_FALSE(core.device().state().Playing);
}

}  // namespace
}  // namespace quillfin::libretro
