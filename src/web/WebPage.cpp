#include "web/WebPage.h"

namespace quillfin::web {

WebPage::WebPage(emscripten::val webHost)
    : webHost_(webHost),
      host_(webHost),
      frontend_(webHost),
      wakeUp_(scheduler_,
              [this](std::optional<timing::TimeMs> wait) {
                  webHost_.call<void>("armWake", wait ? static_cast<double>(*wait) : -1.0);
              }),
      soundOutput_(webHost)
{
    device_.setChangeListener([this](const lcd::Rect&) { changed_ = true; });
    frontend_.setRules(&playControl_, &sound_);
    playControl_.setChangeListener([this] {
        changed_ = true;
        if (webHost_["playChanged"].typeOf().as<std::string>() == "function")
            webHost_.call<void>("playChanged", playControl_.paused(), playControl_.volume());
    });
    // Muted or not as remembered beside the best scores, before the sounds open.
    sound_.startUp(false);
    device_.FormCreate();
    // The volume is kept beside the best scores too, read once the store is open.
    playControl_.rememberIn(settings_);
}

std::vector<policy::PadRule::Edge> WebPage::padEdges(policy::PadRule::Place place)
{
    using Action = policy::PadRule::Action;
    using Place = policy::PadRule::Place;
    std::vector<policy::PadRule::Edge> forPage;
    for (const policy::PadRule::Edge& e : pads_.edges(place)) {
        if (e.place != Place::Device) {
            forPage.push_back(e);
            continue;
        }
        // A paused game hears no controller; what was held before the pause still lets go.
        if (e.pressed && playControl_.deviceHeld())
            continue;
        switch (e.action) {
        case Action::Left:
        case Action::Right: {
            const face::KeyCode key = e.action == Action::Left ? face::KeyCode::Left : face::KeyCode::Right;
            if (e.pressed)
                face_.keyDown(key, face::kNoModifier, false);
            else
                face_.keyUp(key, false);
            break;
        }
        case Action::Time: face_.holdButton(face::FaceButton::Time, e.pressed); break;
        case Action::Acl: face_.holdButton(face::FaceButton::Acl, e.pressed); break;
        case Action::Menu:
            if (e.pressed)
                frontend_.openMenu(false);
            break;
        case Action::Play: break;
        }
    }
    return forPage;
}

std::optional<game::SaveState::Block> WebPage::hidden()
{
    playControl_.windowHidden();
    if (!playControl_.gameInProgress())
        return std::nullopt;
    // Paused, device time stands: the block is the game as the player left it.
    return game::SaveState::save(device_, scheduler_, random_);
}

std::optional<std::string> WebPage::resumeSaved(std::span<const std::uint8_t> block)
{
    if (std::optional<std::string> refused = game::SaveState::restore(device_, scheduler_, random_, block))
        return refused;
    playControl_.pause();
    return std::nullopt;
}

bool WebPage::takeChanged()
{
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

}  // namespace quillfin::web
