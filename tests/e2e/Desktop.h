#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillfin::e2e {

// The X desktop the program runs on, as a user's hands and eyes: real key and pointer events
// through xdotool, window look-ups and moves, and screenshots of the root window read from the
// X server. A tool that fails or is missing throws std::runtime_error.
class Desktop {
public:
    using WindowId = unsigned long;

    // Which desktop the run is on (desktop.sh says so in QUILLFIN_E2E_DESKTOP): an X server
    // alone, one with a window manager, or a Wayland compositor shown on the X server, whose
    // clients' windows X knows nothing of.
    enum class Kind { Bare, WindowManager, Wayland };
    static Kind kind();
    static const char* kindName();
    // On a Wayland compositor, the X display of its XWayland server when the program is to run
    // as an X11 client there (as it does where WAYLAND_DISPLAY is not set); empty otherwise. The
    // program's windows are then as hidden from the tests' X server as Wayland clients' are.
    static QString xwaylandDisplay();

    // The visible windows of process pid whose title is exactly title (no regular expression).
    static QList<WindowId> windows(qint64 pid, const QString& title);
    // The first such window, waiting for it up to timeoutMs.
    static std::optional<WindowId> waitForWindow(qint64 pid, const QString& title, int timeoutMs);
    static QRect geometry(WindowId window);
    // The sizes of the icon pictures a window hands the desktop (_NET_WM_ICON), in its order.
    static QList<QSize> iconSizes(WindowId window);
    static QString title(WindowId window);
    static QSize screenSize();
    // Keyboard events go to the focused window; with no window manager nobody else sets it,
    // and a window manager is asked to activate the window instead.
    static void focus(WindowId window);
    // What a window manager does for its close button: asks the window's program, through
    // the window's WM_DELETE_WINDOW protocol, to close it.
    static void closeWindow(WindowId window);
    // Destroys the window as another X client would (XDestroyWindow), behind its owner's back.
    static void destroyWindow(WindowId window);

    // Key names are X keysyms: Left, Right, Escape, Return.
    static void key(const QString& keysym);
    static void keyDown(const QString& keysym);
    static void keyUp(const QString& keysym);
    static void mouseMove(QPoint screenPos);
    static void mouseDown(int button = 1);
    static void mouseUp(int button = 1);
    static void click(QPoint screenPos, int button = 1);

    // The whole screen as the X server shows it now, or a part of it inside the screen.
    static QImage grab();
    static QImage grab(const QRect& area);

    // Runs a tool to its end and returns its standard output; throws unless it exits with 0.
    static QByteArray run(const QString& program, const QStringList& arguments, int timeoutMs = 10000);

private:
    static void xdotool(const QStringList& arguments);
};

}  // namespace quillfin::e2e
