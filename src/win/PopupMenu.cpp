/*
 * Turns the shared menu table into a Win32 menu when constructed, then lets a caller graft on play
 * items and refresh them. addPlayItems() must run before showPlayState() has any effect, since
 * both look at the Volume submenu's handle. popup() only reports the chosen id, so acting on it is
 * the caller's part.
 */
#include "win/PopupMenu.h"

#include "policy/PlayControl.h"
#include "win/WinText.h"

#include <iterator>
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
            // A tab inside a menu string sets what follows it in the right-hand shortcut column.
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
    // Destroying a menu also destroys its submenus, so the Volume menu, once attached, must not be
    // destroyed separately.
    DestroyMenu(menu_);
}

void PopupMenu::addPlayItems()
{
    // The handle doubles as the mark that the items are in, so a second call adds nothing.
    if (volume_)
        return;
    static constexpr const wchar_t* kSteps[] = {L"Silent", L"Quiet", L"Half", L"Loud", L"Full"};
    static_assert(std::size(kSteps) == policy::PlayControl::kMaxVolume + 1);
    volume_ = CreatePopupMenu();
    for (UINT v = 0; v < std::size(kSteps); ++v)
        AppendMenuW(volume_, MF_STRING, kVolumeStepId + v, kSteps[v]);
    AppendMenuW(volume_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(volume_, MF_STRING, kLouderId, L"Louder\tCtrl+Up");
    AppendMenuW(volume_, MF_STRING, kQuieterId, L"Quieter\tCtrl+Down");
    // Before the separator above Exit, the window's own items after the menu's fixed ones.
    const UINT before = static_cast<UINT>(GetMenuItemCount(menu_) - 2);
    // With ten entries, before is 8: the new ones take 8, 9 and 10, pushing the old last two to 11
    // and 12.
    InsertMenuW(menu_, before, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    InsertMenuW(menu_, before + 1, MF_BYPOSITION | MF_STRING, kPauseId, L"Pause\tP");
    InsertMenuW(menu_, before + 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(volume_), L"Volume");
}

void PopupMenu::showPlayState(bool paused, bool canPause, int volume)
{
    if (!volume_)
        return;
    ModifyMenuW(menu_, kPauseId, MF_BYCOMMAND | MF_STRING | (canPause ? MF_ENABLED : MF_GRAYED), kPauseId,
                paused ? L"Resume\tP" : L"Pause\tP");
    // Clears the mark on the other steps: volume 3 marks 0x113 within 0x110 to 0x114.
    CheckMenuRadioItem(volume_, kVolumeStepId, kVolumeStepId + policy::PlayControl::kMaxVolume,
                       kVolumeStepId + static_cast<UINT>(volume), MF_BYCOMMAND);
}

UINT PopupMenu::popup(HWND owner, POINT screen)
{
    // The owner must be in front, or the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call return the id instead of sending the owner a WM_COMMAND.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen;
}

}  // namespace quillfin::win
