// DeviceFace: the device window's behaviour that depends on no platform, written once for every
// frontend. It takes the pointer's presses, moves and releases in window pixels (device pixels
// times the zoom) and the keys in plain codes, and turns them into the device's handlers, the
// window's drag, the menu and the window commands (Frontend). It owns the zoom.
#pragma once

#include "face/Frontend.h"
#include "face/Looks.h"
#include "face/Menu.h"
#include "face/Placement.h"
#include "game/Device.h"
#include "lcd/Catalogue.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quillfin::face {

// The pointer's buttons: the one that changed, and bits of those held.
enum class Button { None, Left, Right, Middle };
enum Held : int { kHeldNone = 0, kHeldLeft = 1, kHeldRight = 2, kHeldMiddle = 4 };
// A finger is the left button, and on the pictured GAME keys it is the arrow key itself.
enum class PointerKind { Mouse, Touch };
// The face's buttons that a key or a controller's button may hold, as the left button on their
// picture does.
enum class FaceButton { Time, Acl };

class DeviceFace {
public:
    DeviceFace(game::Device& device, Frontend& frontend) : device_(device), frontend_(frontend) {}

    int zoom() const { return zoom_; }
    // Clamped to the offered range; true when it changed.
    bool setZoom(int zoom);

    // --- the window's activation -------------------------------------------------------------
    // The start goes on (the splash comes up) when the device window is first active; later
    // activations change nothing.
    bool FirstActivation = true;
    void FormActivate();
    void setFirstActivationHandler(std::function<void()> handler) { firstActivation_ = std::move(handler); }

    // --- the pointer -------------------------------------------------------------------------
    // The topmost shown element at a window point (the face when nothing else is there); also
    // left of and above the window, where a captured drag may reach.
    std::optional<lcd::Element> elementAt(int x, int y) const;
    // The look under the pointer, for a pointer that holds nothing.
    std::optional<Look> lookAt(int x, int y) const;
    // An element's rectangle in window pixels at the present zoom.
    lcd::Rect onWindow(const lcd::Rect& deviceRect) const;

    // The element under a press takes it and every move and release of the same pointer until
    // all its buttons are up; a press with no other button held starts afresh. Returns whether
    // an element took the press.
    bool press(int pointer, int x, int y, Button button, int held, PointerKind kind = PointerKind::Mouse);
    // Returns whether the move belonged to a press (else the frontend shows lookAt()).
    bool move(int pointer, int x, int y, int held);
    // cancelled: the platform took the pointer away; what it held is let go all the same.
    void release(int pointer, int x, int y, Button button, int held, PointerKind kind = PointerKind::Mouse,
                 bool cancelled = false);
    // A long touch on the face opens the menu instead of going on with its drag.
    bool longPressOpensMenu(int pointer) const;
    void longPressed(int pointer);

    // The pressed point of the face, in window pixels, and the window's drag handlers.
    int DragX = 0;
    int DragY = 0;
    void Im_BaseMouseDown(int x, int y);
    void Im_BaseMouseMove(int held, int x, int y);

    // --- the keyboard ------------------------------------------------------------------------
    // Menu shortcuts first, then the window's own keys (menu, zoom, full screen, mute), and
    // every other key goes to the device, auto-repeated downs included: a held arrow keeps its
    // key down. T and A, bare (Shift does not matter, Ctrl, Alt and Meta do), also hold TIME and
    // ACL until their release.
    void keyDown(KeyCode key, int modifiers, bool autoRepeat);
    // Only a real release counts: a platform's auto-repeat may come as release/press pairs.
    void keyUp(KeyCode key, bool autoRepeat);
    // The window lost the keyboard: each key still down is released, as it would never come up,
    // and so is a face button a key holds.
    void focusLost();

    // The face button a key stands for, if any.
    static std::optional<FaceButton> buttonForKey(KeyCode key, int modifiers);
    // TIME or ACL pressed or released from another input (a key, a controller's button): as the
    // left mouse button on its picture; the mouse, if it holds one, keeps its own.
    void holdButton(FaceButton button, bool down);

    static game::Key deviceKey(KeyCode key);

private:
    enum class Phase { Press, Move, Release };
    struct Gesture {
        lcd::Element target;
        PointerKind kind;
        bool menuOpened = false;
        // Pressed while the device was held: none of it reaches the device, its release neither.
        bool heldOut = false;
    };

    void deliver(Gesture& g, Phase phase, int x, int y, Button button, int held);
    void deliverButton(const Gesture& g, Phase phase, std::optional<game::MouseButton> b, bool touch);
    bool windowKey(KeyCode key, int modifiers, bool autoRepeat);
    void deviceKeyDown(KeyCode key);
    void deviceKeyUp(KeyCode key);
    void releaseButtonOf(KeyCode key);

    game::Device& device_;
    Frontend& frontend_;
    std::function<void()> firstActivation_;
    int zoom_ = Placement::kMinZoom;
    std::map<int, Gesture> gestures_;
    // Where the window system moves windows itself, a drag is handed to it once per press.
    bool systemMoveStarted_ = false;
    std::vector<KeyCode> held_;
    // The face buttons keys hold, by key: released with that key whatever the modifiers then.
    std::map<KeyCode, FaceButton> heldButtons_;
};

}  // namespace quillfin::face
