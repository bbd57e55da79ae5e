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
    // it; the chosen item's id (0 when dismissed): a command's (commandOf) or a play item's.
    UINT popup(HWND owner, POINT screen);

    // The window's own items before Exit: Pause (Resume while paused) and the Volume submenu
    // with its steps, Louder and Quieter. Their ids follow.
    void addPlayItems();
    static constexpr UINT kPauseId = 0x100;
    static constexpr UINT kVolumeStepId = 0x110;  // + the step, 0 silent to kMaxVolume full
    static constexpr UINT kLouderId = 0x120;
    static constexpr UINT kQuieterId = 0x121;
    // The items as the game stands: Pause or Resume, greyed when nothing can pause; the step.
    void showPlayState(bool paused, bool canPause, int volume);
    static bool isCommand(UINT id) { return id != 0 && id < kPauseId; }

    HMENU handle() const { return menu_; }
    // The menu item's id for a command, and back.
    static UINT idOf(face::MenuCommand command) { return static_cast<UINT>(command); }
    static face::MenuCommand commandOf(UINT id) { return static_cast<face::MenuCommand>(id); }

private:
    HMENU menu_;
    HMENU volume_ = nullptr;
};

}  // namespace quillfin::win
