/*
 * Translates Qt's mouse, key and modifier values into the face's enums and bit masks, and the
 * face's cursor into Qt's shape. Each function is a pure mapping, so calls need no order, and
 * input without a counterpart comes out as a neutral value (None, Other or no bit) instead of an
 * error.
 */
#include "app/DeviceWindowInput.h"

namespace quillfin::app {

Qt::CursorShape DeviceWindowInput::cursorShape(face::Cursor c)
{
    switch (c) {
    case face::Cursor::Hand: return Qt::PointingHandCursor;
    case face::Cursor::Help: return Qt::WhatsThisCursor;
    // Falls to the return below, which also gives the arrow for a value outside the listed ones.
    case face::Cursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}

face::Button DeviceWindowInput::buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return face::Button::Left;
    case Qt::RightButton: return face::Button::Right;
    case Qt::MiddleButton: return face::Button::Middle;
    default: return face::Button::None;
    }
}

// One bit for each held button: left and right together give kHeldLeft | kHeldRight, and none held
// gives 0.
int DeviceWindowInput::heldOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? face::kHeldLeft : 0) | (b & Qt::RightButton ? face::kHeldRight : 0)
           | (b & Qt::MiddleButton ? face::kHeldMiddle : 0);
}

face::KeyCode DeviceWindowInput::keyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return face::KeyCode::Left;
    case Qt::Key_Right: return face::KeyCode::Right;
    case Qt::Key_F1: return face::KeyCode::F1;
    case Qt::Key_F2: return face::KeyCode::F2;
    case Qt::Key_F3: return face::KeyCode::F3;
    case Qt::Key_F4: return face::KeyCode::F4;
    case Qt::Key_F10: return face::KeyCode::F10;
    case Qt::Key_F11: return face::KeyCode::F11;
    case Qt::Key_Escape: return face::KeyCode::Escape;
    case Qt::Key_Menu: return face::KeyCode::MenuKey;
    case Qt::Key_M: return face::KeyCode::M;
    case Qt::Key_Plus: return face::KeyCode::Plus;
    // Kept apart from Plus, since on many layouts the plus key pressed without Shift reports
    // Equal.
    case Qt::Key_Equal: return face::KeyCode::Equal;
    case Qt::Key_Minus: return face::KeyCode::Minus;
    case Qt::Key_0: return face::KeyCode::Zero;
    case Qt::Key_T: return face::KeyCode::T;
    case Qt::Key_A: return face::KeyCode::A;
    case Qt::Key_P: return face::KeyCode::P;
    case Qt::Key_Up: return face::KeyCode::Up;
    case Qt::Key_Down: return face::KeyCode::Down;
    default: return face::KeyCode::Other;
    }
}

int DeviceWindowInput::modifiersOf(Qt::KeyboardModifiers m)
{
    // The keypad's keys count as the main ones.
    return (m & Qt::ShiftModifier ? face::kShift : 0) | (m & Qt::ControlModifier ? face::kControl : 0)
           | (m & Qt::AltModifier ? face::kAlt : 0) | (m & Qt::MetaModifier ? face::kMeta : 0);
}

}  // namespace quillfin::app
