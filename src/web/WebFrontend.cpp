#include "web/WebFrontend.h"

#include "face/Menu.h"

#include <string>

namespace quillfin::web {

void WebFrontend::moveWindowBy(int dx, int dy)
{
    page_.call<void>("moveBy", dx, dy);
}

void WebFrontend::openMenu(bool atPointer)
{
    page_.call<void>("openMenu", atPointer);
}

// The page knows the items by their names, as the menu it built from the same table.
void WebFrontend::runMenuCommand(face::MenuCommand command)
{
    if (const face::MenuItem* item = face::Menu::itemFor(command))
        page_.call<void>("menuCommand", std::string(item->name));
}

void WebFrontend::toggleMute()
{
    page_.call<void>("toggleMute");
}

void WebFrontend::togglePause()
{
    if (playControl_)
        playControl_->togglePause();
}

}  // namespace quillfin::web
