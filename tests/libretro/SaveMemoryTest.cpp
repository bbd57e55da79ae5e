// The best scores in the core's save memory: written at a game over by the store's rules, read
// at the next start, damaged memory read as a damaged store is.
#include "CoreDriver.h"

#include "libretro/RetroCore.h"
#include "libretro/SramStore.h"
#include "store/HiScoreStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace quillfin::libretro {
namespace {

std::string textOf(RetroCore& core)
{
    const char* p = reinterpret_cast<const char*>(core.saveMemory());
    return std::string(p, strnlen(p, RetroCore::saveMemoryBytes()));
}

void fill(RetroCore& core, const std::string& bytes)
{
    ASSERT_LE(bytes.size(), RetroCore::saveMemoryBytes());
    std::memset(core.saveMemory(), 0, RetroCore::saveMemoryBytes());
    std::memcpy(core.saveMemory(), bytes.data(), bytes.size());
}

// Game A from frame 5 with the fisherman left standing in the middle, to its game over.
int playToGameOver(RetroCore& core)
{
    testing::PadScript pad;
    pad.hold('L', 5, 3);
    for (std::uint64_t f = 0; f < 40'000; ++f) {
        core.runFrame(pad.at(f));
        if (f > 10 && !core.device().state().Playing)
            return core.device().state().Score;
    }
    ADD_FAILURE() << "no game over";
    return -1;
}

TEST(SaveMemory, AGameOversBestIsInTheMemoryAndReadAtTheNextStart)
{
    RetroCore core;
    core.startTimeAt(testing::msOfDay(10, 0));
    EXPECT_EQ(textOf(core), "");
    const int score = playToGameOver(core);
    ASSERT_GT(score, 0) << "the middle lane's fish are caught";
    EXPECT_EQ(textOf(core), "[General]\nHiScoreA=" + std::to_string(score) + "\n");

    RetroCore next;
    std::memcpy(next.saveMemory(), core.saveMemory(), RetroCore::saveMemoryBytes());
    next.runFrame({});
    EXPECT_EQ(next.device().state().HiScoreA, score);
    EXPECT_EQ(next.device().state().HiScoreB, 0);
}

TEST(SaveMemory, ABestScoreIsNeverLowered)
{
    RetroCore core;
    core.startTimeAt(testing::msOfDay(10, 0));
    fill(core, "[General]\nHiScoreA=998\n");
    const int score = playToGameOver(core);
    ASSERT_LT(score, 998);
    EXPECT_EQ(textOf(core), "[General]\nHiScoreA=998\n");
}

// A state loaded after a game over (a rewind, a load in the frontend) takes the device back,
// not the save memory: the best of the game over stays, and a better game after the load
// raises it.
TEST(SaveMemory, AStateLoadedAfterAGameOverKeepsItsBestAndABetterGameRaisesIt)
{
    // From one moment of a game A: a player who stands still catches a fish now and then; one
    // who walks to each fish about to bite for the first minute catches many more, then loses.
    RetroCore core;
    core.startTimeAt(testing::msOfDay(10, 0));
    testing::PadScript start;
    start.hold('L', 5, 3);
    for (std::uint64_t f = 0; f < 12; ++f)
        core.runFrame(start.at(f));
    std::vector<std::uint8_t> state(RetroCore::stateBytes());
    ASSERT_TRUE(core.saveState(state));
    using E = lcd::Element;
    const auto lineAboutToBite = [&] {
        const std::array<std::array<E, 3>, 2> cells = {
            {{E::Im_Fish13, E::Im_Fish24, E::Im_Fish35}, {E::Im_Fish12, E::Im_Fish23, E::Im_Fish34}}};
        for (const auto& row : cells)
            for (int lane = 1; lane <= 3; ++lane)
                if (core.lcd().lit(row[static_cast<std::size_t>(lane - 1)]))
                    return lane;
        return 0;
    };
    const auto playOn = [&](bool walks) {
        bool pressed = false;
        for (std::uint64_t f = 0; f < 40'000; ++f) {
            RetroCore::Input in;
            const int line = lineAboutToBite();
            const int at = core.device().state().ManPos;
            if (walks && f < 3600 && !pressed && line != 0 && line != at)
                (line < at ? in.left : in.right) = true;
            pressed = in.left || in.right;
            core.runFrame(in);
            if (!core.device().state().Playing)
                return core.device().state().Score;
        }
        ADD_FAILURE() << "no game over";
        return -1;
    };
    const int standing = playOn(false);
    EXPECT_EQ(textOf(core), "[General]\nHiScoreA=" + std::to_string(standing) + "\n");
    ASSERT_TRUE(core.loadState(state));
    EXPECT_EQ(textOf(core), "[General]\nHiScoreA=" + std::to_string(standing) + "\n")
        << "the load changed the save memory";
    const int walking = playOn(true);
    ASSERT_GT(walking, standing);
    EXPECT_EQ(textOf(core), "[General]\nHiScoreA=" + std::to_string(walking) + "\n");
}

TEST(SaveMemory, DamagedMemoryReadsAsADamagedStore)
{
    struct Case {
        const char* what;
        std::string bytes;
        int hiScoreA;
        int hiScoreB;
    };
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"a plain file", "[General]\nHiScoreA=42\nHiscoreB=7\n", 42, 7},
        {"letter case of the names", "[general]\nhiscorea=13\n", 13, 0},
        {"not a number", "[General]\nHiScoreA=abc\nHiScoreB=12x\n", 0, 0},
        {"beyond three digits", "[General]\nHiScoreA=1500\n", 1500, 0},
        {"bytes that are no text", std::string("\x01\xff\xfe[General]\x7f\n=\n\n\x80HiScoreA", 22), 0, 0},
        {"no end", std::string(RetroCore::saveMemoryBytes(), 'x'), 0, 0},
        {"disagreeing copies", "[General]\nHiScoreA=5\nHISCOREA=6\nHiScoreB=3\n", 0, 3},
    };
    for (const Case& c : cases) {
        RetroCore core;
        fill(core, c.bytes);
        core.runFrame({});
        EXPECT_EQ(core.device().state().HiScoreA, c.hiScoreA) << c.what;
        EXPECT_EQ(core.device().state().HiScoreB, c.hiScoreB) << c.what;
    }
}

TEST(SaveMemory, AWriteThatDoesNotFitIsRefusedWhole)
{
    SramStore sram;
    ASSERT_FALSE(sram.WriteInteger({}, "HiScoreA", 12));
    const std::string before(reinterpret_cast<const char*>(sram.data()));
    const std::string longName(240, 'n');
    const std::optional<std::string> error = sram.WriteInteger({}, longName, 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, store::HiScoreStore::setDataError(longName));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sram.data())), before);
    EXPECT_EQ(sram.ReadInteger({}, "HISCOREA", -1), 12);
}

}  // namespace
}  // namespace quillfin::libretro
