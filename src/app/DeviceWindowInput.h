// DeviceWindowInput: Qt's mouse buttons, keys, modifiers and cursor shapes in the shared face's
// plain terms and back. No state; any thread.
#pragma once

#include "face/DeviceFace.h"

#include <Qt>

namespace quillfin::app {

// The one place where Qt's input names meet the face's.
struct DeviceWindowInput {
    static Qt::CursorShape cursorShape(face::Cursor c);
    static face::Button buttonOf(Qt::MouseButton b);
    static int heldOf(Qt::MouseButtons b);
    static face::KeyCode keyOf(int qtKey);
    static int modifiersOf(Qt::KeyboardModifiers m);
};

}  // namespace quillfin::app
