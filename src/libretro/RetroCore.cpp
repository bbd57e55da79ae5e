#include "libretro/RetroCore.h"

#include "game/SaveState.h"

#include <algorithm>
#include <cstring>

namespace quillfin::libretro {

RetroCore::RetroCore(const ArtPack& art) : host_(clock_, art, audio_), renderer_(art)
{
    device_.setChangeListener([this](const lcd::Rect& r) { renderer_.invalidate(r); });
}

void RetroCore::applyInput(const Input& input)
{
    // Each change as the desktop's keys and buttons make it, arrows first as a player's thumb
    // reaches them; a button held on stays held without repeats.
    if (input.left != held_.left)
        input.left ? face_.keyDown(face::KeyCode::Left, face::kNoModifier, false)
                   : face_.keyUp(face::KeyCode::Left, false);
    if (input.right != held_.right)
        input.right ? face_.keyDown(face::KeyCode::Right, face::kNoModifier, false)
                    : face_.keyUp(face::KeyCode::Right, false);
    if (input.time != held_.time)
        face_.holdButton(face::FaceButton::Time, input.time);
    if (input.acl != held_.acl)
        face_.holdButton(face::FaceButton::Acl, input.acl);
    held_ = input;
}

void RetroCore::runUntil(timing::TimeMs end)
{
    // Each event at its own due moment, as the window's timers would fire it.
    for (;;) {
        const std::optional<timing::TimeMs> next = scheduler_.nextDue();
        if (!next || *next > end)
            break;
        if (*next > clock_.now())
            clock_.set(*next);
        scheduler_.runDue();
    }
    clock_.set(end);
}

void RetroCore::runFrame(const Input& input)
{
    const timing::TimeMs start = startMs(frame_);
    const timing::TimeMs end = startMs(frame_ + 1);
    clock_.set(start);
    timeOfDay_.beginFrame(frame_);
    audio_.beginFrame(start);
    if (!created_) {
        created_ = true;
        device_.FormCreate();
    }
    applyInput(input);
    runUntil(end);
    renderer_.render(device_.lcd());
    samples_ = audio_.endFrame(end);
    ++frame_;
}

// A state: "QFLR", the layout's version (2 bytes), the frame number (8), then the device's own
// block (game::SaveState), every number little-endian. The frame number puts the device's
// time back where it was, so that the clock, the timers and the sounds go on from the same
// millisecond. The pad's held buttons are read back from the device itself, which keeps which
// of its buttons are held down.
namespace {

constexpr std::uint8_t kStateMagic[4] = {'Q', 'F', 'L', 'R'};
constexpr std::uint16_t kStateVersion = 1;
constexpr std::size_t kStateHeader = 4 + 2 + 8;

}  // namespace

std::size_t RetroCore::stateBytes()
{
    return kStateHeader + game::SaveState::kSize;
}

bool RetroCore::saveState(std::span<std::uint8_t> out) const
{
    if (out.size() < stateBytes() || !created_)
        return false;
    std::memcpy(out.data(), kStateMagic, 4);
    out[4] = static_cast<std::uint8_t>(kStateVersion & 0xff);
    out[5] = static_cast<std::uint8_t>(kStateVersion >> 8);
    for (int i = 0; i < 8; ++i)
        out[6 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(frame_ >> (8 * i));
    const game::SaveState::Block block = game::SaveState::save(device_, scheduler_, random_);
    std::copy(block.begin(), block.end(), out.begin() + kStateHeader);
    return true;
}

bool RetroCore::loadState(std::span<const std::uint8_t> in)
{
    if (in.size() < stateBytes() || !std::equal(kStateMagic, kStateMagic + 4, in.begin())
        || (in[4] | in[5] << 8) != kStateVersion)
        return false;
    std::uint64_t frame = 0;
    for (int i = 0; i < 8; ++i)
        frame |= std::uint64_t{in[6 + static_cast<std::size_t>(i)]} << (8 * i);
    const std::span<const std::uint8_t> block = in.subspan(kStateHeader, game::SaveState::kSize);
    if (!game::SaveState::savedAt(block))
        return false;

    const timing::TimeMs before = clock_.now();
    const std::uint64_t frameBefore = frame_;
    if (!created_) {
        created_ = true;
        device_.FormCreate();
    }
    // The device is restored at the saved frame's boundary: its timers are armed from there and
    // its sounds start again there (the restore stops and replays them through the host), into
    // a mix that begins at that moment.
    clock_.set(startMs(frame));
    audio_.beginFrame(startMs(frame));
    if (game::SaveState::restore(device_, scheduler_, random_, block)) {
        clock_.set(before);
        frame_ = frameBefore;
        return false;
    }
    frame_ = frame;
    held_.left = !device_.lcd().lit(lcd::Element::Puls_Left);
    held_.right = !device_.lcd().lit(lcd::Element::Puls_Right);
    held_.time = !device_.lcd().lit(lcd::Element::Puls_Time);
    held_.acl = !device_.lcd().lit(lcd::Element::Puls_ACL);
    renderer_.invalidateAll();
    renderer_.render(device_.lcd());
    return true;
}

}  // namespace quillfin::libretro
