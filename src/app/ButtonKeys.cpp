/*
 * Matches a letter key exactly against the two button letters, so a lower-case 't' gives None.
 */
#include "app/ButtonKeys.h"

namespace quillfin::app {

ButtonKeys::Button ButtonKeys::forKey(char upperLetter, bool commandModifierHeld)
{
    if (commandModifierHeld)
        return Button::None;
    switch (upperLetter) {
    case kTime: return Button::Time;
    case kAcl: return Button::Acl;
    default: return Button::None;
    }
}

}  // namespace quillfin::app
