// SaveState: the whole running device as one fixed-size byte block, and back.
// Times in the block are milliseconds of device time; call from the device's own (GUI) thread,
// between its events, never from inside a handler.
#pragma once

// What the block holds, in this order, every number little-endian, signed ones two's complement:
//
//   offset size  field
//        0    4  magic "QFSV"
//        4    2  version (kVersion); a block of any other version is refused
//        6    2  kSize, the block's own length
//        8    8  the scheduler's time at the save (informative: nothing is armed from it)
//       16    4  the time of day at the save, ms of the day (informative, see savedAt())
//       20    8  the random generator's state
//       28  104  the eight timers in creation order (TimerClock, TimerBlink, TimerGambe,
//                TimerStart, TimerGioco, TimerGot, TimerMiss, TimerMiss2), 13 bytes each:
//                enabled (1), interval in ms (4), ms from the save to its next event (8, 0
//                when disabled; may be negative when the save came after a late event was due)
//      132   75  the game state: Playing, CanMove, KeyLatch (1 byte each, 0 or 1), then Mode,
//                Score, HiScoreA, HiScoreB, MissCount, ManPos, LegFrame, CrabLine, FishLimit,
//                StartStep, MissStep, Miss2Step, MissLane, BlinkStep, BlinkTicks, Phase,
//                CrabCounter, CrabAge (4 bytes each)
//      207   77  every catalogue element, 1 when shown, 0 when hidden, in catalogue order
//                (a pictured button that is hidden is held down)
//      284    4  the glyph of each digit place Im_NumPos1..4: 0..9, or -1 for none
//      288   27  the three sound players MPlayerStart, MPlayerFish, MPlayerGot, 9 bytes each:
//                playing (1), position in ms (8)
//      315    4  CRC-32 (IEEE 802.3, the zlib one) of bytes 0..314
//
// A restore refuses a block that is short or long, of another magic or version, fails its
// checksum, or holds a value the device could never be in (a step, place or flag out of its
// range, a timer that could never be armed so); it then changes nothing at all.
//
// After a restore:
// - Every timer is armed from the restoring scheduler's present moment, with the time to its
//   next event that it had at the save, so the restored device goes on event for event as the
//   saved one would have, whatever time the restoring scheduler reads.
// - Sounds: the restore itself tells the device's Host. It stops all three sounds
//   (Host::stopSound) and starts again each one the saved device was playing, from where it
//   was (Host::playSound(sound, positionMs)): the same calls the device makes when it starts a
//   sound part-way. A host needs to do nothing more for sound.
// - Held buttons: a button held at the save is held in the restored device (its picture is
//   hidden: lcd().lit(Puls_Time) is false while TIME is held, and so on). The host delivers
//   the release when its own input no longer holds it, and does not deliver one for a button
//   the restored device does not hold (a TIME release outside a hold would start the clock).
// - The time of day is the host's and is not restored: the clock shows the host's time. A host
//   that keeps its own time of day (a replay, a recording) sets it from savedAt() first.
// - Best scores come back in memory only; the store keeps its own values, and a later game
//   over writes a new best as always.
// - The device's change listener is told of every element whose look the restore changed.

#include "game/Device.h"
#include "timing/Random.h"
#include "timing/Scheduler.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quillfin::game {

class SaveState {
public:
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::size_t kSize = 319;  // fixed for this version
    using Block = std::array<std::uint8_t, kSize>;

    // The device as it stands. scheduler and random are the ones the device was made with.
    static Block save(const Device& device, const timing::Scheduler& scheduler, const timing::SeededRandom& random);

    // nullopt on success; otherwise the reason, and nothing was changed. The device must have
    // been created (FormCreate) with the scheduler and random generator given here.
    static std::optional<std::string> restore(Device& device, timing::Scheduler& scheduler,
                                              timing::SeededRandom& random, std::span<const std::uint8_t> block);

    // When a block was saved: the scheduler's time and the time of day (ms of the day), or
    // nothing for a block that restore would refuse for its length, magic, version or checksum.
    struct Moment {
        timing::TimeMs deviceTime = 0;
        int msOfDay = 0;
    };
    static std::optional<Moment> savedAt(std::span<const std::uint8_t> block);
};

}  // namespace quillfin::game
