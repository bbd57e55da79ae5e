// A million game ticks per game under random key presses, in virtual time: no crash, the
// invariants of the playfield hold after every tick, and every moment between the presses saves
// a block that a restore takes.
#include "DeviceFixture.h"
#include "game/SaveState.h"
#include "timing/Random.h"

#include <random>

using namespace quillfin;
using namespace quillfin::testing;
using game::MouseButton;
using E = lcd::Element;

namespace {

// The parameter is the game's mode: 1 is started with Left, 2 with Right.
class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, InvariantsHoldOverAMillionTicks)
{
    const int mode = GetParam();
    const game::Key startKey = mode == 1 ? game::Key::Left : game::Key::Right;
    timing::VirtualTime vt;
    timing::ClockedTimeOfDay tod(vt.clock());
    tod.set(8, 0);
    timing::SeededRandom random(tod);
    RecordingHost host;
    game::Device device(vt.scheduler(), tod, random, host);
    device.FormCreate();
    replay::DeviceProbe probe(device);
    const auto& s = device.state();
    const auto& t = device.tables();
    // The copy gets its own clock, random source and host, so restoring into it leaves the running
    // device alone. The loop never advances copyTime.
    timing::VirtualTime copyTime;
    timing::ClockedTimeOfDay copyTod(copyTime.clock());
    timing::SeededRandom copyRandom(copyTod);
    RecordingHost copyHost{RecordingHost::Records::None};
    game::Device copy(copyTime.scheduler(), copyTod, copyRandom, copyHost);
    copy.FormCreate();
    auto lit = [&](E e) { return device.lcd().lit(e); };

    long long ticks = 0;
    int games = 0;
    int entriesChecked = 0;
    int phase = 0;
    bool waitingBefore = false;
    // The first callback notes the state before a tick, the second compares it with the state
    // after; phase and waitingBefore carry it across.
    device.watchTicks(
        [&] {
            phase = s.Phase;
            waitingBefore = lit(E::Im_Fish0);
        },
        [&] {
            ++ticks;
            // A failed ASSERT in this lambda returns from the lambda only, so the play loop has to
            // look for fatal failures itself.
            ASSERT_GE(s.ManPos, 1);
            ASSERT_LE(s.ManPos, 3);
            ASSERT_GE(s.MissCount, 0);
            ASSERT_LE(s.MissCount, 3);
            int fishermen = 0;
            bool catchShown = false;
            for (int p = 1; p <= 3; ++p) {
                fishermen += lit(t.ManSeg[p][0]) ? 1 : 0;
                catchShown = catchShown || lit(t.ManSeg[p][3]);
            }
            ASSERT_LE(fishermen, 1);
            // The stick rule is suspended while a catch picture is lit.
            if (!catchShown) {
                for (int l = 1; l <= 3; ++l)
                    ASSERT_FALSE(lit(t.StickSeg[l][0]) && lit(t.StickSeg[l][1])) << "line " << l;
            }
            // A fish that entered in this tick found room, or an empty screen.
            if (s.Phase != phase && !waitingBefore && lit(E::Im_Fish0)) {
                const int count = probe.fishCount();
                ASSERT_TRUE(count < s.FishLimit || count == 0) << count << " fish, limit " << s.FishLimit;
                ++entriesChecked;
            }
        });

    // A fixed seed for each mode, 1235 or 1236, lets a failing run be repeated with the same
    // standard library.
    std::mt19937 player(1234 + static_cast<unsigned>(mode));
    std::uniform_int_distribution<int> pause(20, 400);
    std::uniform_int_distribution<int> action(0, 99);
    bool held = false;
    game::Key heldKey = game::Key::Left;
    while (ticks < 1'000'000) {
        vt.advance(pause(player));
        const auto refused = game::SaveState::restore(copy, copyTime.scheduler(), copyRandom,
                                                      game::SaveState::save(device, vt.scheduler(), random));
        ASSERT_EQ(refused, std::nullopt) << "after " << ticks << " ticks";
        // The first pass comes here too, so games counts starts, not finished games.
        if (!s.Playing) {
            ++games;
            device.FormKeyDown(startKey);
            device.FormKeyUp(startKey);
            continue;
        }
        // One draw from 0 to 99 picks the move. With a key held, 0 to 49 release it and 50 to 91
        // repeat it; with none held, 0 to 89 press one, odd for Left, so 37 is Left and 38 Right.
        // In both cases 92 clicks TIME and 93 to 98 do nothing.
        const int a = action(player);
        if (held && a < 50) {
            device.FormKeyUp(heldKey);
            held = false;
        } else if (!held && a < 90) {
            heldKey = a % 2 ? game::Key::Left : game::Key::Right;
            device.FormKeyDown(heldKey);
            held = true;
        } else if (a < 92) {
            device.FormKeyDown(heldKey);  // auto-repeat
        } else if (a < 93) {
            device.Puls_TimeMouseDown(MouseButton::Left);
            device.Puls_TimeMouseUp(MouseButton::Left);
        } else if (a == 99 && action(player) == 0) {
            device.Puls_ACLMouseDown(MouseButton::Left);
            device.Puls_ACLMouseUp(MouseButton::Left);
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // These floors keep the run from passing emptily, with hardly a game started or the entry rule
    // hardly tried.
    EXPECT_GT(games, 100);
    EXPECT_GT(entriesChecked, 10'000);
}

INSTANTIATE_TEST_SUITE_P(Games, Soak, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "GameA" : "GameB"; });

}  // namespace
