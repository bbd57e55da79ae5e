// PopupMenu: the program's one menu (PM_Menu) as a Win32 pop-up menu made from the shared menu
// model, shown with TrackPopupMenu. Items, captions and shortcuts are the model's.
#pragma once

#include "face/Menu.h"

#include <windows.h>

namespace quillfin::win {

class PopupMenu {
public:
    PopupMenu();
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Shows the menu at a screen point, owned by owner, until the user chooses or dismisses
    // it; the chosen item's command (None when dismissed).
    face::MenuCommand popup(HWND owner, POINT screen);

    HMENU handle() const { return menu_; }
    // The menu item's id for a command, and back.
    static UINT idOf(face::MenuCommand command) { return static_cast<UINT>(command); }
    static face::MenuCommand commandOf(UINT id) { return static_cast<face::MenuCommand>(id); }

private:
    HMENU menu_;
};

}  // namespace quillfin::win
