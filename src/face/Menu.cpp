/*
 * Searches kItems by key or by command, and words the shortcuts and document names. Returned
 * pointers lead into that static table, so nobody frees them; null means no item.
 */
#include "face/Menu.h"

namespace quillfin::face {

const MenuItem* Menu::itemForKey(KeyCode key, int modifiers)
{
    // Separators carry Other as their shortcut, so without this test an unnamed key would find the
    // first one.
    if (key == KeyCode::Other || modifiers != kNoModifier)
        return nullptr;
    for (const MenuItem& item : kItems) {
        // A disabled item is returned too: F4 finds the greyed manual, so callers check enabled.
        if (item.shortcut == key)
            return &item;
    }
    return nullptr;
}

const MenuItem* Menu::itemFor(MenuCommand command)
{
    for (const MenuItem& item : kItems) {
        if (item.command == command && command != MenuCommand::None)
            return &item;
    }
    return nullptr;
}

std::string_view Menu::shortcutText(KeyCode key)
{
    switch (key) {
    case KeyCode::F1: return "F1";
    case KeyCode::F2: return "F2";
    case KeyCode::F3: return "F3";
    case KeyCode::F4: return "F4";
    case KeyCode::Escape: return "Esc";
    default: return {};
    }
}

std::optional<std::string_view> Menu::documentOf(MenuCommand command)
{
    switch (command) {
    case MenuCommand::Readme: return "readme.txt";
    case MenuCommand::Whatsnew: return "whatsnew.txt";
    case MenuCommand::Manual: return "Manual.EXE";
    default: return std::nullopt;
    }
}

}  // namespace quillfin::face
