#include "app/WindowSystem.h"

#include "app/XServerSigns.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QWidget>

#ifdef QUILLFIN_HAVE_X11
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace quillfin::app {

namespace {

#ifdef QUILLFIN_HAVE_X11
Display* x11Display()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// A window manager that follows the desktop conventions names its check window on the root.
bool windowManagerRunning(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && items == 1;
    if (data)
        XFree(data);
    if (found)
        return true;
    // An older window manager still selects the root's redirect events, which only one client may.
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, DefaultRootWindow(display), &attributes) != 0
           && (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}
#endif

#ifdef QUILLFIN_HAVE_X11
// Raises the windows it keeps as soon as the X server reports another window over them.
class KeepAbove final : public QAbstractNativeEventFilter {
public:
    static KeepAbove& instance()
    {
        static KeepAbove* filter = [] {
            auto* f = new KeepAbove;
            QCoreApplication::instance()->installNativeEventFilter(f);
            return f;
        }();
        return *filter;
    }
    void keep(Display* display, Window window, bool on)
    {
        display_ = display;
        if (on)
            windows_.insert(window);
        else
            windows_.remove(window);
        // Visibility changes are asked for beside whatever the toolkit already listens to.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) != 0) {
            const long mask = attributes.your_event_mask | VisibilityChangeMask;
            XSelectInput(display, window, on ? mask : attributes.your_event_mask);
        }
        if (on)
            XRaiseWindow(display, window);
        XFlush(display);
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !display_)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
            return false;
        const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
        if (visibility->state != XCB_VISIBILITY_UNOBSCURED && windows_.contains(visibility->window)) {
            XRaiseWindow(display_, visibility->window);
            XFlush(display_);
        }
        return false;
    }

private:
    Display* display_ = nullptr;
    QSet<Window> windows_;
};
#endif

}  // namespace

bool WindowSystem::isWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool WindowSystem::windowSystemDrags()
{
    return isWayland() || isXWayland();
}

bool WindowSystem::isXWayland()
{
#ifdef QUILLFIN_HAVE_X11
    if (Display* display = x11Display()) {
        static const bool xwayland = [display] {
            int opcode = 0;
            int event = 0;
            int error = 0;
            XServerSigns signs;
            signs.xwaylandExtension = XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) != 0;
            // Qt names its screens by the server's RandR outputs.
            for (const QScreen* screen : QGuiApplication::screens())
                signs.outputNames.push_back(screen->name().toStdString());
            return signs.isXWayland();
        }();
        return xwayland;
    }
#endif
    return false;
}

bool WindowSystem::programPlacesWindows()
{
#ifdef QUILLFIN_HAVE_X11
    if (Display* display = x11Display()) {
        static const bool alone = !windowManagerRunning(display);
        return alone;
    }
#endif
    // Wayland and any other platform keep the window away until it is wanted; the offscreen
    // platform, with no screen to clamp to, puts a window where it is asked to be.
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

void WindowSystem::reportHeldKeysAsOnePress()
{
#ifdef QUILLFIN_HAVE_X11
    if (Display* display = x11Display()) {
        Bool supported = False;
        XkbSetDetectableAutoRepeat(display, True, &supported);
    }
#endif
}

void WindowSystem::keepAboveOthers(QWidget* window, bool on)
{
#ifdef QUILLFIN_HAVE_X11
    if (!window || !programPlacesWindows() || !x11Display())
        return;
    KeepAbove::instance().keep(x11Display(), static_cast<Window>(window->winId()), on);
#else
    (void)window;
    (void)on;
#endif
}

void WindowSystem::titleBarWithoutButtons(QWidget* window)
{
#ifdef QUILLFIN_HAVE_X11
    Display* display = x11Display();
    if (!display || !window)
        return;
    // The window manager hints of the Motif toolkit, which window managers still read: the
    // functions the user is offered (moving only) and the decorations (border and title).
    constexpr unsigned long kHintFunctions = 1UL << 0;
    constexpr unsigned long kHintDecorations = 1UL << 1;
    constexpr unsigned long kFunctionMove = 1UL << 2;
    constexpr unsigned long kDecorBorder = 1UL << 1;
    constexpr unsigned long kDecorTitle = 1UL << 3;
    const long hints[5] = {static_cast<long>(kHintFunctions | kHintDecorations), static_cast<long>(kFunctionMove),
                           static_cast<long>(kDecorBorder | kDecorTitle), 0, 0};
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, static_cast<Window>(window->winId()), motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(display);
#else
    (void)window;
#endif
}

}  // namespace quillfin::app
