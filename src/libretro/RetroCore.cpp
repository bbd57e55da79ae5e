#include "libretro/RetroCore.h"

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

}  // namespace quillfin::libretro
// Until the device can save its own state, the core offers none (a size of 0 tells the
// frontend so).
namespace quillfin::libretro {
std::size_t RetroCore::stateBytes()
{
    return 0;
}
bool RetroCore::saveState(std::span<std::uint8_t>) const
{
    return false;
}
bool RetroCore::loadState(std::span<const std::uint8_t>)
{
    return false;
}
}  // namespace quillfin::libretro
