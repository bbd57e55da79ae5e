/*
 * Checks the pop-up menu through the Win32 menu calls on its handle: first the texts, order and
 * default item by position, then the state of each command by its id. PopupMenu::idOf and
 * commandOf must be inverses for the second test to hold.
 */
#include "win/PopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using quillfin::face::MenuCommand;
using quillfin::win::PopupMenu;

TEST(WindowRulesTest, PopUpMenuHasTheModelsItemsInOrderWithTheirShortcuts)
{
    PopupMenu menu;
    const std::vector<std::wstring> expected{L"About...\tF1",
                                             L"",
                                             L"View 'Readme.txt'\tF2",
                                             L"View 'Whatsnew.txt'\tF3",
                                             L"",
                                             L"Open 'Manual.exe'\tF4",
                                             L"",
                                             L"Reset Hi-Scores",
                                             L"",
                                             L"E&xit\tEsc"};
    ASSERT_EQ(GetMenuItemCount(menu.handle()), static_cast<int>(expected.size()));
    // Separators take up positions too and carry no text, so they match the empty strings; text
    // starts zeroed in each round.
    for (UINT i = 0; i < expected.size(); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu.handle(), i, text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::wstring(text), expected[i]) << "item " << i;
    }
    // FALSE asks for the item's id rather than its position.
    EXPECT_EQ(GetMenuDefaultItem(menu.handle(), FALSE, 0), PopupMenu::idOf(MenuCommand::About));
}

TEST(WindowRulesTest, OnlyTheManualItemIsGreyedAndEachIdIsItsCommand)
{
    PopupMenu menu;
    for (const MenuCommand c : {MenuCommand::About, MenuCommand::Readme, MenuCommand::Whatsnew, MenuCommand::Manual,
                                MenuCommand::ResetHiScores, MenuCommand::Exit}) {
        const UINT state = GetMenuState(menu.handle(), PopupMenu::idOf(c), MF_BYCOMMAND);
        // GetMenuState answers -1 for an unknown id. That value has every bit set, MF_GRAYED
        // included, so it must be ruled out before the bit is tested.
        ASSERT_NE(state, static_cast<UINT>(-1)) << static_cast<int>(c);
        EXPECT_EQ((state & MF_GRAYED) != 0, c == MenuCommand::Manual) << static_cast<int>(c);
        EXPECT_EQ(PopupMenu::commandOf(PopupMenu::idOf(c)), c);
    }
}
