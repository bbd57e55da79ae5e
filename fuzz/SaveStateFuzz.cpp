// Any bytes as a saved device: a restore either refuses them and leaves the device as it was,
// or yields a device that runs, takes every input, and saves a block that restores again.
// The first byte chooses how the rest is read: odd, as the block itself; even, as the block's
// body, sealed with the right header and checksum first, so that the checks of what the block
// says are reached and not only its checksum. A broken promise aborts.
#include "game/Device.h"
#include "game/SaveState.h"
#include "replay/RecordingHost.h"
#include "timing/VirtualTime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using quillfin::game::SaveState;
namespace game = quillfin::game;
namespace timing = quillfin::timing;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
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

struct Handheld {
    explicit Handheld(timing::TimeMs start) : vt(start)
    {
        timeOfDay.set(11, 59, 30);
        host.lengths = {1500, 120, 300};
        device.FormCreate();
    }
    SaveState::Block save() { return SaveState::save(device, vt.scheduler(), random); }
    std::optional<std::string> restore(std::span<const std::uint8_t> block)
    {
        return SaveState::restore(device, vt.scheduler(), random, block);
    }

    timing::VirtualTime vt;
    timing::ClockedTimeOfDay timeOfDay{vt.clock()};
    timing::SeededRandom random{timeOfDay};
    quillfin::replay::RecordingHost host{quillfin::replay::RecordingHost::Records::None};
    game::Device device{vt.scheduler(), timeOfDay, random, host};
};

std::vector<std::uint8_t> sealed(const std::uint8_t* body, std::size_t size)
{
    std::vector<std::uint8_t> block(SaveState::kSize, 0);
    std::memcpy(block.data(), body, std::min(size, block.size()));
    const std::uint8_t header[] = {'Q',
                                   'F',
                                   'S',
                                   'V',
                                   SaveState::kVersion & 0xFF,
                                   SaveState::kVersion >> 8,
                                   SaveState::kSize & 0xFF,
                                   SaveState::kSize >> 8};
    std::memcpy(block.data(), header, sizeof header);
    const std::uint32_t crc = crc32(block.data(), SaveState::kSize - 4);
    for (int i = 0; i < 4; ++i)
        block[SaveState::kSize - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool raw = (data[0] & 1) != 0;
    const std::vector<std::uint8_t> block =
        raw ? std::vector<std::uint8_t>(data + 1, data + size) : sealed(data + 1, size - 1);

    Handheld h(5000);
    const SaveState::Block before = h.save();
    if (h.restore(block)) {
        check(h.save() == before, "a refused block changed the device");
        return 0;
    }

    // The restored device takes a while of time and every input without tripping a sanitizer,
    // whatever it was doing.
    const game::Key keys[] = {game::Key::Left, game::Key::Right};
    for (int round = 0; round < 40; ++round) {
        h.vt.advance(97);
        switch (round % 8) {
        case 1: h.device.FormKeyDown(keys[round / 8 % 2]); break;
        case 2: h.device.FormKeyUp(keys[round / 8 % 2]); break;
        case 4: h.device.Puls_TimeMouseDown(game::MouseButton::Left); break;
        case 5: h.device.Puls_TimeMouseUp(game::MouseButton::Left); break;
        case 7:
            if (round > 30) {
                h.device.Puls_ACLMouseDown(game::MouseButton::Left);
                h.device.Puls_ACLMouseUp(game::MouseButton::Left);
            }
            break;
        default: break;
        }
        // It stays a device this program could be in: its own save restores anywhere.
        const SaveState::Block again = h.save();
        Handheld copy(h.vt.now() + 12345);
        if (const auto why = copy.restore(again)) {
            std::fprintf(stderr, "after %d rounds: %s\n", round, why->c_str());
            check(false, "a restored device's own save was refused");
        }
    }
    return 0;
}
