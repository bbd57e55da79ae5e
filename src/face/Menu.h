// Menu: the program's one pop-up menu as data (items in order, captions, shortcut keys, what
// each does) and the keys a frontend hands over, in plain codes rather than a platform's.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillfin::face {

// The keys the program knows by name; any other is Other (the device still hears it).
enum class KeyCode {
    Other,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F10,
    F11,
    Escape,
    MenuKey,
    M,
    Plus,
    Equal,
    Minus,
    Zero,
    T,
    A,
    P,
    Up,
    Down,
};

// Modifier bits held with a key.
enum Modifier : int { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4, kMeta = 8 };

// What a menu item does; the frontend carries it out.
enum class MenuCommand { None, About, Readme, Whatsnew, Manual, ResetHiScores, Exit };

struct MenuItem {
    std::string_view name;     // the item's name (separators have names too)
    std::string_view caption;  // empty for a separator; '&' marks the access key
    KeyCode shortcut;          // Other: none
    MenuCommand command;       // None for a separator
    bool enabled;
    bool isDefault;  // shown in bold
};

struct Menu {
    static constexpr std::array<MenuItem, 10> kItems{{
        {"PM_1About", "About...", KeyCode::F1, MenuCommand::About, true, true},
        {"PM_2N1", "", KeyCode::Other, MenuCommand::None, false, false},
        {"PM_3Readme", "View 'Readme.txt'", KeyCode::F2, MenuCommand::Readme, true, false},
        {"PM_4Whatsnew", "View 'Whatsnew.txt'", KeyCode::F3, MenuCommand::Whatsnew, true, false},
        {"PM_5N2", "", KeyCode::Other, MenuCommand::None, false, false},
        // There is no manual program to open: the item stays greyed for good.
        {"PM_6Instruct", "Open 'Manual.exe'", KeyCode::F4, MenuCommand::Manual, false, false},
        {"PM_7N3", "", KeyCode::Other, MenuCommand::None, false, false},
        {"PM_8Hiscore", "Reset Hi-Scores", KeyCode::Other, MenuCommand::ResetHiScores, true, false},
        {"PM_9N4", "", KeyCode::Other, MenuCommand::None, false, false},
        {"PM_10Exit", "E&xit", KeyCode::Escape, MenuCommand::Exit, true, false},
    }};

    // The item whose shortcut is this key with these modifiers (shortcuts take none).
    static const MenuItem* itemForKey(KeyCode key, int modifiers);
    // The item that carries out a command.
    static const MenuItem* itemFor(MenuCommand command);
    // How a shortcut is written beside its caption ("F1", "Esc"); empty for none.
    static std::string_view shortcutText(KeyCode key);
    // The documents the items open, relative to the folder the program was started from.
    static std::optional<std::string_view> documentOf(MenuCommand command);
};

}  // namespace quillfin::face
