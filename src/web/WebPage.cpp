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
    device_.FormCreate();
}

bool WebPage::takeChanged()
{
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

}  // namespace quillfin::web
