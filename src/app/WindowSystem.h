// WindowSystem: what X11, X11 with a window manager and Wayland let the program do with
// its windows (place, move, drag, key repeat); screen pixels.
#pragma once

// What the window system lets the program do with its own windows: place them, move them,
// see a held key as one press. Asked of the running QGuiApplication's platform.

class QWidget;

namespace quillfin::app {

// The few places where X11, X11 under a window manager and Wayland differ for the device window.
class WindowSystem {
public:
    // Wayland: a client can neither place its windows nor learn where they are; the compositor
    // does both, and drags the window itself when asked.
    static bool isWayland();

    // Whether only the window system can move a window the user drags: on Wayland, and on an X
    // server that a Wayland compositor runs (XWayland, known by the server's own signs), whose
    // window manager keeps mapped windows where it put them. There the drag is handed to the
    // window system.
    static bool windowSystemDrags();

    // An X server that a Wayland compositor runs, known by the server's own signs. Its window
    // manager takes the client's place only from where the window was created, when it is
    // mapped; it carries out no move asked of a mapped window.
    static bool isXWayland();

    // Whether a window the program puts somewhere stays there, off the screen included: an X
    // server that no window manager runs. A window manager or compositor may clamp, ignore or
    // re-place an off-screen position, so there the device window is not shown until PLAY.
    static bool programPlacesWindows();

    // X11 turns a held key into release/press pairs; asks the server to send the presses only,
    // so that no release is seen before the key really comes up. Nothing to do elsewhere:
    // Wayland's repeats are made by the toolkit and marked as such.
    static void reportHeldKeysAsOnePress();

    // A title bar with the caption alone: no close, minimise or maximise button and no window
    // menu, only moving by the title bar. Qt can ask an X window manager for fewer buttons but
    // not for none; this asks it directly. Call before the window is first shown.
    static void titleBarWithoutButtons(QWidget* window);

    // Where no window manager keeps a window above the others (an X server alone), the window
    // is raised again whenever another one covers part of it, as long as on is set. Elsewhere
    // the window's stays-on-top flag is the window manager's to honour, and this does nothing.
    static void keepAboveOthers(QWidget* window, bool on);
};

}  // namespace quillfin::app
