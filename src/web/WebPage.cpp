#include "web/WebPage.h"

namespace quillfin::web {

WebPage::WebPage(emscripten::val webHost)
    : webHost_(webHost),
      host_(webHost),
      frontend_(webHost),
      wakeUp_(scheduler_, [this](std::optional<timing::TimeMs> wait) {
          webHost_.call<void>("armWake", wait ? static_cast<double>(*wait) : -1.0);
      })
{
    device_.setChangeListener([this](const lcd::Rect&) { changed_ = true; });
    frontend_.setPlayControl(&playControl_);
    playControl_.setChangeListener([this] {
        changed_ = true;
        if (webHost_["pauseChanged"].typeOf().as<std::string>() == "function")
            webHost_.call<void>("pauseChanged", playControl_.paused());
    });
    device_.FormCreate();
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
