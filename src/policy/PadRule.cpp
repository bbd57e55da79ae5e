/*
 * Merges the raw state of all controllers into one held-or-not flag per action and turns changes
 * of those flags into presses and releases. setPad and removePad only update the table of pads;
 * edges then asks held for the merged flags and compares them with those of its previous call. A
 * push that comes and goes between two calls of edges therefore leaves no trace.
 */
#include "policy/PadRule.h"

namespace quillfin::policy {

void PadRule::setPad(int id, const PadState& state)
{
    Pad& pad = pads_[id];
    pad.state = state;
    // The limit depends on the side's last state: an axis at 10000 keeps stickRight set if it was,
    // but does not set it anew.
    pad.stickLeft = pad.stickLeft ? state.stickX < -kStickReleased : state.stickX <= -kStickPressed;
    pad.stickRight = pad.stickRight ? state.stickX > kStickReleased : state.stickX >= kStickPressed;
}

void PadRule::removePad(int id)
{
    pads_.erase(id);
}

std::array<bool, PadRule::kActionCount> PadRule::held() const
{
    std::array<bool, kActionCount> h{};
    const auto at = [&h](Action a) -> bool& { return h[static_cast<std::size_t>(a)]; };
    // However many controllers there are, an action is held while any of them holds it.
    for (const auto& [id, pad] : pads_) {
        at(Action::Left) = at(Action::Left) || pad.stickLeft || pad.state.dpadLeft;
        at(Action::Right) = at(Action::Right) || pad.stickRight || pad.state.dpadRight;
        at(Action::Time) = at(Action::Time) || pad.state.x;
        at(Action::Acl) = at(Action::Acl) || pad.state.y;
        at(Action::Play) = at(Action::Play) || pad.state.a;
        at(Action::Menu) = at(Action::Menu) || pad.state.start;
    }
    return h;
}

bool PadRule::acts(Action action, Place place)
{
    switch (place) {
    case Place::Nowhere: return false;
    case Place::Splash: return action == Action::Play;
    case Place::Device: return action != Action::Play;
    case Place::Menu:
        return action == Action::Left || action == Action::Right || action == Action::Play || action == Action::Menu;
    }
    return false;
}

std::vector<PadRule::Edge> PadRule::edges(Place place)
{
    const std::array<bool, kActionCount> now = held();
    std::vector<Edge> out;
    // Releases first: a stick swung from one side to the other lets go before it presses.
    for (std::size_t i = 0; i < now.size(); ++i) {
        // An action whose press was refused has Nowhere here, so letting it go reports nothing.
        if (wasHeld_[i] && !now[i] && pressedIn_[i] != Place::Nowhere) {
            out.push_back({static_cast<Action>(i), false, pressedIn_[i]});
            pressedIn_[i] = Place::Nowhere;
        }
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!wasHeld_[i] && now[i] && acts(static_cast<Action>(i), place)) {
            out.push_back({static_cast<Action>(i), true, place});
            pressedIn_[i] = place;
        }
    }
    // Refused presses are taken over too: a button held while the place changes is not a new press
    // there until it has been let go.
    wasHeld_ = now;
    return out;
}

}  // namespace quillfin::policy
