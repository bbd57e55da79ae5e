#include "win/PopupMenu.h"

namespace quillfin::win {

namespace {

struct Entry {
    PopupMenu::Item item;  // 0: a separator
    const wchar_t* caption;
    WPARAM shortcut;  // 0: none
    bool enabled;
};

constexpr Entry kEntries[] = {
    {PopupMenu::PM_1About, L"About...\tF1", VK_F1, true},
    {PopupMenu::Item(0), nullptr, 0, true},
    {PopupMenu::PM_3Readme, L"View 'Readme.txt'\tF2", VK_F2, true},
    {PopupMenu::PM_4Whatsnew, L"View 'Whatsnew.txt'\tF3", VK_F3, true},
    {PopupMenu::Item(0), nullptr, 0, true},
    // Nothing enables it: there is no manual program to open.
    {PopupMenu::PM_6Instruct, L"Open 'Manual.exe'\tF4", VK_F4, false},
    {PopupMenu::Item(0), nullptr, 0, true},
    {PopupMenu::PM_8Hiscore, L"Reset Hi-Scores", 0, true},
    {PopupMenu::Item(0), nullptr, 0, true},
    {PopupMenu::PM_10Exit, L"E&xit\tEsc", VK_ESCAPE, true},
};

}  // namespace

PopupMenu::PopupMenu(std::function<void(Item)> onChoose) : menu_(CreatePopupMenu()), onChoose_(std::move(onChoose))
{
    for (const Entry& e : kEntries) {
        if (e.item == 0) {
            AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        AppendMenuW(menu_, MF_STRING | (e.enabled ? MF_ENABLED : MF_GRAYED), e.item, e.caption);
    }
    // "About..." is the default item, drawn bold.
    SetMenuDefaultItem(menu_, PM_1About, FALSE);
}

PopupMenu::~PopupMenu()
{
    DestroyMenu(menu_);
}

bool PopupMenu::enabled(Item item) const
{
    const UINT state = GetMenuState(menu_, item, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

void PopupMenu::popup(HWND owner, POINT screen)
{
    // The owner must be in front, or the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    if (chosen != 0 && onChoose_)
        onChoose_(static_cast<Item>(chosen));
}

bool PopupMenu::shortcut(WPARAM virtualKey)
{
    for (const Entry& e : kEntries) {
        if (e.item == 0 || e.shortcut != virtualKey)
            continue;
        if (enabled(e.item) && onChoose_)
            onChoose_(e.item);
        return true;
    }
    return false;
}

}  // namespace quillfin::win
