// ButtonKeys: the keyboard's stand-ins for the face's TIME and ACL buttons, beside the arrow
// keys. Keys are named by the letter on them, upper case.
#pragma once

namespace quillfin::app {

// A key held is the button held: down with the key's first press, up with its release.
class ButtonKeys {
public:
    enum class Button { None, Time, Acl };

    static constexpr char kTime = 'T';
    static constexpr char kAcl = 'A';

    // The button a key stands for: only the bare key (no Ctrl, Alt or Meta; Shift does not
    // matter, as for the arrows), so the window's own Ctrl shortcuts never press one.
    static Button forKey(char upperLetter, bool commandModifierHeld);
};

}  // namespace quillfin::app
