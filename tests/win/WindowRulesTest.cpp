#include "win/DeviceWindow.h"
#include "win/PopupMenu.h"

#include <gtest/gtest.h>

#include <vector>

using quillfin::win::DeviceWindow;
using quillfin::win::PopupMenu;

TEST(WindowRulesTest, PlayCentresTheDeviceAndKeepsItOnTheScreen)
{
    struct Case {
        int screenW, screenH;
        LONG left, top;
    };
    const Case cases[] = {{1024, 768, 206, 224}, {1920, 1080, 654, 380}, {600, 300, 0, 0}, {612, 320, 0, 0}};
    for (const Case& c : cases) {
        const POINT p = DeviceWindow::centredOn(c.screenW, c.screenH);
        EXPECT_EQ(p.x, c.left) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(p.y, c.top) << c.screenW << "x" << c.screenH;
    }
}

TEST(WindowRulesTest, MenuShortcutsChooseTheirItemsAndTheDisabledOneNothing)
{
    std::vector<PopupMenu::Item> chosen;
    PopupMenu menu([&chosen](PopupMenu::Item item) { chosen.push_back(item); });
    EXPECT_TRUE(menu.shortcut(VK_F1));
    EXPECT_TRUE(menu.shortcut(VK_F2));
    EXPECT_TRUE(menu.shortcut(VK_F3));
    EXPECT_TRUE(menu.shortcut(VK_F4));  // the menu's key, though its item does nothing
    EXPECT_TRUE(menu.shortcut(VK_ESCAPE));
    EXPECT_FALSE(menu.shortcut(VK_LEFT));
    EXPECT_FALSE(menu.shortcut(VK_F5));
    EXPECT_EQ(chosen, (std::vector<PopupMenu::Item>{PopupMenu::PM_1About, PopupMenu::PM_3Readme,
                                                    PopupMenu::PM_4Whatsnew, PopupMenu::PM_10Exit}));
    EXPECT_FALSE(menu.enabled(PopupMenu::PM_6Instruct));
    EXPECT_TRUE(menu.enabled(PopupMenu::PM_8Hiscore));
}

TEST(WindowRulesTest, MenuItemsInOrderWithTheirCaptions)
{
    PopupMenu menu({});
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
    for (UINT i = 0; i < expected.size(); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu.handle(), i, text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::wstring(text), expected[i]) << "item " << i;
    }
    EXPECT_EQ(GetMenuDefaultItem(menu.handle(), FALSE, 0), static_cast<UINT>(PopupMenu::PM_1About));
}
