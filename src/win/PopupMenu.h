// PopupMenu: the program's one menu (PM_Menu), shown with TrackPopupMenu from the device window
// and reached by its shortcut keys. Items, captions and shortcuts in menu order.
#pragma once

#include <windows.h>

#include <functional>

namespace quillfin::win {

class PopupMenu {
public:
    enum Item : UINT {
        PM_1About = 1,
        PM_3Readme,
        PM_4Whatsnew,
        PM_6Instruct,
        PM_8Hiscore,
        PM_10Exit,
    };

    // onChoose runs the chosen item's handler.
    explicit PopupMenu(std::function<void(Item)> onChoose);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Shows the menu at a screen point, owned by owner; the chosen item's handler runs after
    // the menu has closed.
    void popup(HWND owner, POINT screen);
    // A plain key (no modifier) that is one of the items' shortcuts chooses its item; true when
    // the key was the menu's, also for a disabled item, which then does nothing.
    bool shortcut(WPARAM virtualKey);

    HMENU handle() const { return menu_; }
    bool enabled(Item item) const;

private:
    HMENU menu_;
    std::function<void(Item)> onChoose_;
};

}  // namespace quillfin::win
