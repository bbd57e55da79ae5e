/*
 * Builds the menu once from the model's items, with each command's number as the item id, so that
 * popup() can turn the id chosen back into a command.
 */
#include "win/PopupMenu.h"

#include "win/WinText.h"

#include <string>

namespace quillfin::win {

PopupMenu::PopupMenu() : menu_(CreatePopupMenu())
{
    for (const face::MenuItem& item : face::Menu::kItems) {
        if (item.command == face::MenuCommand::None) {
            AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::string caption(item.caption);
        const std::string_view shortcut = face::Menu::shortcutText(item.shortcut);
        if (!shortcut.empty()) {
            // Win32 sets the text after a tab in a column of its own.
            caption.push_back('\t');
            caption.append(shortcut);
        }
        AppendMenuW(menu_, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), idOf(item.command),
                    WinText::wide(caption).c_str());
        if (item.isDefault)
            SetMenuDefaultItem(menu_, idOf(item.command), FALSE);
    }
}

PopupMenu::~PopupMenu()
{
    DestroyMenu(menu_);
}

face::MenuCommand PopupMenu::popup(HWND owner, POINT screen)
{
    // The owner must be in front, or the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call return the chosen id, 0 for none, instead of sending the owner
    // a WM_COMMAND.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, 0, owner, nullptr));
    // The empty message makes the owner's thread switch tasks, without which the next pop-up could
    // close at once.
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen == 0 ? face::MenuCommand::None : commandOf(chosen);
}

}  // namespace quillfin::win
