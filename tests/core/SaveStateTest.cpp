// Saved devices: a restored device is the saved one, held keys and sounds included, and a block
// that is cut short, of another version, damaged or impossible is refused without a trace.
#include "game/SaveState.h"
#include "game/Device.h"
#include "replay/DeviceProbe.h"
#include "replay/RecordingHost.h"
#include "timing/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace quillfin;
using game::Key;
using game::MouseButton;
using game::SaveState;
using E = lcd::Element;

namespace {

// A device with the program's own generator, at a fixed time of day, created.
struct Handheld {
    explicit Handheld(timing::TimeMs start = 0, int msOfDay = (21 * 3600 + 42 * 60 + 7) * 1000 + 31) : vt(start)
    {
        timeOfDay.set(msOfDay / 3'600'000, msOfDay / 60'000 % 60, msOfDay / 1000 % 60, msOfDay % 1000);
        host.lengths = {1500, 120, 300};
        device.FormCreate();
        device.setChangeListener([this](const lcd::Rect&) { ++repaints; });
    }

    SaveState::Block save() { return SaveState::save(device, vt.scheduler(), random); }
    std::optional<std::string> restore(std::span<const std::uint8_t> block)
    {
        return SaveState::restore(device, vt.scheduler(), random, block);
    }
    void key(Key k)
    {
        device.FormKeyDown(k);
        device.FormKeyUp(k);
    }

    // A fresh device that goes on from this one's block, as a host would restore it.
    std::unique_ptr<Handheld> restoredCopy()
    {
        const SaveState::Block block = save();
        const auto at = SaveState::savedAt(block);
        auto copy = std::make_unique<Handheld>(at->deviceTime, at->msOfDay);
        copy->host.calls.clear();
        EXPECT_EQ(copy->restore(block), std::nullopt);
        return copy;
    }

    timing::VirtualTime vt;
    timing::ClockedTimeOfDay timeOfDay{vt.clock()};
    timing::SeededRandom random{timeOfDay};
    replay::RecordingHost host;
    game::Device device{vt.scheduler(), timeOfDay, random, host};
    replay::DeviceProbe probe{device};
    int repaints = 0;
};

// Every byte of the block stands for something the device goes on from: a copy restored from
// it saves the very same block, at moments all through a game of B with a player at the keys.
TEST(SaveState, ARestoredDeviceSavesTheBlockItCameFrom)
{
    Handheld h;
    h.key(Key::Right);
    const Key beat[] = {Key::Left, Key::Left, Key::Right, Key::Right};
    for (int i = 0; i < 120; ++i) {
        h.vt.advance(613);
        h.device.FormKeyDown(beat[i % 4]);  // held across the save below
        const SaveState::Block block = h.save();
        const auto copy = h.restoredCopy();
        ASSERT_EQ(copy->save(), block) << "cut " << i << " at " << h.vt.now() << " ms";
        EXPECT_EQ(copy->device.lcd().describeLit(), h.device.lcd().describeLit());
        h.device.FormKeyUp(beat[i % 4]);
    }
    EXPECT_GT(h.host.plays(game::Sound::Got), 0) << "the run should have caught something";
}

// Timers are kept as the time to their next event: restored into a scheduler that reads
// another time altogether, the device goes on event for event, millisecond for millisecond.
TEST(SaveState, GoesOnTheSameInASchedulerThatReadsAnotherTime)
{
    Handheld h;
    h.key(Key::Right);
    h.vt.advance(4321);
    const SaveState::Block block = h.save();
    Handheld copy(h.vt.now() + 777'777, SaveState::savedAt(block)->msOfDay);
    ASSERT_EQ(copy.restore(block), std::nullopt);
    for (int ms = 1; ms <= 30'000; ++ms) {
        h.vt.advance(1);
        copy.vt.advance(1);
        ASSERT_EQ(copy.device.lcd().describeLit(), h.device.lcd().describeLit()) << ms << " ms after the save";
        if (ms % 2000 == 0) {
            h.key(ms % 4000 ? Key::Left : Key::Right);
            copy.key(ms % 4000 ? Key::Left : Key::Right);
        }
    }
    EXPECT_GE(h.device.state().MissCount + h.device.state().Score, 1) << "the game should have come to something";
}

TEST(SaveState, TheLayoutIsLittleEndianWithItsHeaderAndChecksum)
{
    Handheld h(0x0102030405LL);
    const SaveState::Block b = h.save();
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "QFSV");
    EXPECT_EQ(b[4] | b[5] << 8, SaveState::kVersion);
    EXPECT_EQ(b[6] | b[7] << 8, static_cast<int>(SaveState::kSize));
    EXPECT_EQ((std::vector<int>(b.begin() + 8, b.begin() + 16)), (std::vector<int>{5, 4, 3, 2, 1, 0, 0, 0}));
    const auto at = SaveState::savedAt(b);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->deviceTime, 0x0102030405LL);
    EXPECT_EQ(at->msOfDay, (21 * 3600 + 42 * 60 + 7) * 1000 + 31);
}

// A key held across the save is held in the restored device: its picture stays down, the
// keyboard's repeats do not move the fisherman, and the release re-arms the next press.
TEST(SaveState, AKeyHeldAtTheSaveStaysHeldAndUsed)
{
    Handheld h;
    h.key(Key::Left);
    h.vt.advance(1100);
    h.device.FormKeyDown(Key::Left);
    ASSERT_EQ(h.device.state().ManPos, 1);
    const auto copy = h.restoredCopy();
    EXPECT_FALSE(copy->device.lcd().lit(E::Puls_Left)) << "the key's picture is still down";
    copy->device.FormKeyDown(Key::Right);  // a second key while the first is held does not move
    EXPECT_EQ(copy->device.state().ManPos, 1);
    copy->device.FormKeyUp(Key::Left);
    EXPECT_TRUE(copy->device.lcd().lit(E::Puls_Left));
    copy->device.FormKeyDown(Key::Right);
    EXPECT_EQ(copy->device.state().ManPos, 2);
}

// The restore tells the host what sounds: all three stopped, each one the saved device was
// sounding started again where it was; and the sound goes on from there.
TEST(SaveState, TheHostSoundsWhatTheSavedDeviceWasSounding)
{
    Handheld h;
    h.key(Key::Left);  // the start tune, 1500 ms
    h.vt.advance(400);
    h.probe.players().MPlayerFish.Play();
    h.vt.advance(50);
    h.probe.players().MPlayerGot.Play();
    h.vt.advance(20);
    h.probe.players().MPlayerGot.Stop();  // stopped at 20 ms: silent, keeps its place
    h.vt.advance(10);

    const auto copy = h.restoredCopy();
    EXPECT_EQ(copy->host.calls, (std::vector<std::string>{"stop:0", "play:0@480", "stop:1", "play:1@80", "stop:2"}));
    EXPECT_EQ(copy->device.players().MPlayerGot.position(), 20);
    copy->vt.advance(50);
    EXPECT_FALSE(copy->device.players().MPlayerFish.playing()) << "its 120 ms ran out 40 ms after the restore";
    EXPECT_EQ(copy->device.players().MPlayerStart.position(), 530);
}

// The host waits on the scheduler through its due listener: a restore re-arms that wake-up,
// and the change listener hears of what the restore repainted.
TEST(SaveState, TheRestoreTellsTheSchedulersListenerAndTheWindow)
{
    Handheld h;
    h.key(Key::Right);
    h.vt.advance(1000);
    const SaveState::Block block = h.save();

    Handheld fresh(h.vt.now());
    std::optional<timing::TimeMs> told;
    fresh.vt.scheduler().setDueListener([&](std::optional<timing::TimeMs> due) { told = due; });
    ASSERT_EQ(told, std::nullopt) << "a created device runs no timer";
    fresh.repaints = 0;
    ASSERT_EQ(fresh.restore(block), std::nullopt);
    EXPECT_EQ(told, h.vt.scheduler().nextDue());
    EXPECT_GT(fresh.repaints, 0);
}

struct Damage {
    const char* name;
    std::size_t length;                               // of the block handed over
    void (*spoil)(std::vector<std::uint8_t>& bytes);  // applied to the bytes before
    bool fixChecksum;                                 // re-seal the spoiled block
    const char* why;                                  // a part of the reason
};

void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.name;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

void setI32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

constexpr std::size_t kTimers = 28, kState = 132, kInts = kState + 3, kShown = 207, kGlyphs = 284, kPlayers = 288;
constexpr std::size_t kTimerGioco = kTimers + 4 * 13;
enum Timer { Start = 3, Gioco = 4, Got = 5, Miss = 6 };

// Switches a saved timer on with 1 ms to go, or off, as a block of a running device holds it.
void setTimer(std::vector<std::uint8_t>& b, Timer t, bool on)
{
    const std::size_t at = kTimers + 13 * static_cast<std::size_t>(t);
    b[at] = on ? 1 : 0;
    for (std::size_t i = 0; i < 8; ++i)
        b[at + 5 + i] = on && i == 0 ? 1 : 0;
}

class SaveStateRefuses : public ::testing::TestWithParam<Damage> {};

// Refused with its reason, and the device it was handed to goes on as if nothing was tried.
TEST_P(SaveStateRefuses, AndChangesNothing)
{
    const Damage& d = GetParam();
    Handheld source;
    source.key(Key::Right);
    source.vt.advance(1234);
    const SaveState::Block block = source.save();
    std::vector<std::uint8_t> bytes(block.begin(), block.end());
    if (d.spoil)
        d.spoil(bytes);
    if (d.fixChecksum)
        setI32(bytes, SaveState::kSize - 4, static_cast<std::int32_t>(crc32(bytes.data(), SaveState::kSize - 4)));
    bytes.resize(d.length);

    Handheld target(0, 8 * 3600 * 1000);
    target.key(Key::Left);
    target.vt.advance(2000);
    const SaveState::Block before = target.save();
    const std::string lit = target.device.lcd().describeLit();
    target.host.calls.clear();
    target.repaints = 0;

    const auto why = target.restore(bytes);
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find(d.why), std::string::npos) << *why;
    EXPECT_EQ(target.save(), before);
    EXPECT_EQ(target.device.lcd().describeLit(), lit);
    EXPECT_TRUE(target.host.calls.empty());
    EXPECT_EQ(target.repaints, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, SaveStateRefuses,
    ::testing::Values(
        Damage{"empty", 0, nullptr, false, "0 bytes long, not 319"},
        Damage{"cut_short", SaveState::kSize - 1, nullptr, false, "318 bytes long, not 319"},
        Damage{"too_long", SaveState::kSize + 1, nullptr, false, "320 bytes long"},
        Damage{"another_magic", SaveState::kSize, [](auto& b) { b[0] = 'X'; }, true, "not a saved device"},
        Damage{"version_2", SaveState::kSize, [](auto& b) { b[4] = 2; }, true,
               "version 2; this program reads version 1"},
        Damage{"version_2_of_another_size", 400, [](auto& b) { b[4] = 2; }, false, "version 2"},
        Damage{"one_bit_flipped", SaveState::kSize, [](auto& b) { b[kInts + 15 * 4] ^= 4; }, false, "checksum"},
        Damage{"checksum_flipped", SaveState::kSize, [](auto& b) { b[SaveState::kSize - 1] ^= 0x80; }, false,
               "checksum"},
        Damage{"size_field", SaveState::kSize, [](auto& b) { b[6] = 0; }, true, "size field"},
        Damage{"phase_9", SaveState::kSize, [](auto& b) { setI32(b, kInts + 15 * 4, 9); }, true, "Phase 9"},
        Damage{"flag_2", SaveState::kSize, [](auto& b) { b[kState] = 2; }, true, "neither 0 nor 1"},
        Damage{"nobody_at_a_running_tick", SaveState::kSize, [](auto& b) { setI32(b, kInts + 5 * 4, 0); }, true,
               "the fisherman out at ManPos 0"},
        Damage{"a_game_tick_in_the_all_segments_mode", SaveState::kSize, [](auto& b) { setI32(b, kInts, 3); }, true,
               "a game's timer running in Mode 3"},
        Damage{"a_crab_older_than_its_count", SaveState::kSize,
               [](auto& b) {
                   setI32(b, kInts + 16 * 4, 2);
                   setI32(b, kInts + 17 * 4, 5);
               },
               true, "a crab of CrabAge 5 at CrabCounter 2"},
        // Timers that the handlers never leave on together: what a restored device goes on from
        // must not lead it, say, into a game over with the tick still running.
        Damage{"the_legs_without_the_tick", SaveState::kSize, [](auto& b) { setTimer(b, Gioco, false); }, true,
               "the legs running without the tick"},
        Damage{"a_fish_miss_beside_the_tick", SaveState::kSize,
               [](auto& b) {
                   setTimer(b, Miss, true);
                   setI32(b, kInts + 10 * 4, 1);
                   setI32(b, kInts + 12 * 4, 2);
               },
               true, "a miss running beside another of the game's timers"},
        Damage{"a_catch_beside_the_tick", SaveState::kSize, [](auto& b) { setTimer(b, Got, true); }, true,
               "a catch's hold running beside the tick"},
        Damage{"the_start_s_first_step_beside_the_tick", SaveState::kSize,
               [](auto& b) {
                   setTimer(b, Start, true);
                   setI32(b, kInts + 9 * 4, 1);
               },
               true, "the start's first step running beside the tick"},
        Damage{"tick_interval_0", SaveState::kSize, [](auto& b) { setI32(b, kTimerGioco + 1, 0); }, true,
               "timer interval 0"},
        Damage{"tick_due_beyond_its_period", SaveState::kSize, [](auto& b) { b[kTimerGioco + 5] = 200; }, true,
               "next event"},
        Damage{"the_face_hidden", SaveState::kSize, [](auto& b) { b[kShown] = 0; }, true, "Im_Base hidden"},
        Damage{"glyph_10", SaveState::kSize, [](auto& b) { b[kGlyphs + 2] = 10; }, true, "digit glyph 10"},
        Damage{"sound_before_its_start", SaveState::kSize, [](auto& b) { b[kPlayers + 8] = 0x80; }, true,
               "sound position"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveState, RefusesADeviceNotCreatedOrNotMadeWithTheTimingGiven)
{
    Handheld source;
    const SaveState::Block block = source.save();

    timing::VirtualTime vt;
    timing::ClockedTimeOfDay tod(vt.clock());
    timing::SeededRandom random(tod);
    replay::RecordingHost host;
    game::Device device(vt.scheduler(), tod, random, host);
    EXPECT_EQ(SaveState::restore(device, vt.scheduler(), random, block), "the device has not been created yet");
    device.FormCreate();
    timing::VirtualTime otherTime;
    timing::SeededRandom otherRandom(tod);
    EXPECT_EQ(SaveState::restore(device, otherTime.scheduler(), random, block),
              "the scheduler is not the device's own");
    EXPECT_EQ(SaveState::restore(device, vt.scheduler(), otherRandom, block),
              "the random generator is not the device's own");
    EXPECT_EQ(SaveState::restore(device, vt.scheduler(), random, block), std::nullopt);
}

TEST(SaveState, TheGeneratorGoesOnWithTheSameNumbers)
{
    Handheld h;
    h.random.Seed(77);
    h.random.Draw(7);
    const auto copy = h.restoredCopy();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(copy->random.Draw(1000), h.random.Draw(1000));
}

}  // namespace
