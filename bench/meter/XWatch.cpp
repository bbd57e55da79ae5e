#include "XWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <poll.h>

namespace quillfin::meter {

namespace {

Display* dpy(void* d)
{
    return static_cast<Display*>(d);
}

// Windows come and go under the meter's feet: a request on one that has just gone is no fault.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

XWatch::XWatch()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    display_ = d;
    XSetErrorHandler(&ignoreErrors);
    int damageError = 0;
    if (!XDamageQueryExtension(d, &damageEvent_, &damageError))
        throw std::runtime_error("the X server has no DAMAGE extension");
    int a = 0, b = 0, c = 0, e = 0;
    if (!XTestQueryExtension(d, &a, &b, &c, &e))
        throw std::runtime_error("the X server has no XTEST extension");
    root_ = DefaultRootWindow(d);
    screenWidth_ = DisplayWidth(d, DefaultScreen(d));
    screenHeight_ = DisplayHeight(d, DefaultScreen(d));
    XSelectInput(d, root_, SubstructureNotifyMask);
    XSync(d, False);
}

XWatch::~XWatch()
{
    XCloseDisplay(dpy(display_));
}

void XWatch::handle(void* event, std::optional<Damage>* out, pid_t pid)
{
    XEvent& e = *static_cast<XEvent*>(event);
    Display* d = dpy(display_);
    switch (e.type) {
    case CreateNotify:
        if (e.xcreatewindow.parent == root_) {
            const Window w = e.xcreatewindow.window;
            // Made as soon as the window exists: its first drawing comes after its map, which
            // waits for the server's expose, so no drawing slips past. The server is held so
            // that no map comes between the look at the window and the damage being made.
            XGrabServer(d);
            XWindowAttributes a{};
            const bool mapped = XGetWindowAttributes(d, w, &a) && a.map_state != IsUnmapped;
            XDamageCreate(d, w, XDamageReportRawRectangles);
            XUngrabServer(d);
            XFlush(d);
            windows_[w] = Tracked{};
            // Heard of only once it was mapped: the server's report for the map went before the
            // damage was made, so the next report is the program's; unless the program has
            // drawn already, which shows as anything but one flat colour.
            if (mapped) {
                windows_[w] = Tracked{true, true, -1};
                if (!flatOnScreen(w))
                    ++seenLate_;
            }
        }
        return;
    case MapNotify:
        // Already mapped when it was first seen: this is that map, whose report went before.
        if (auto it = windows_.find(e.xmap.window); it != windows_.end() && !it->second.mapped)
            it->second = Tracked{true, false, it->second.pid};
        return;
    case UnmapNotify:
        if (auto it = windows_.find(e.xunmap.window); it != windows_.end())
            it->second.mapped = false;
        return;
    case DestroyNotify: windows_.erase(e.xdestroywindow.window); return;
    default: break;
    }
    if (e.type != damageEvent_ + XDamageNotify || !out)
        return;
    const auto at = Clock::now();
    const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
    const auto it = windows_.find(n.drawable);
    if (it == windows_.end() || !it->second.mapped)
        return;
    // A map makes the server report the whole window as damaged before the program can have
    // drawn anything (it draws on the expose that follows): that report is not a frame.
    if (!it->second.exposed) {
        it->second.exposed = true;
        if (n.area.x == 0 && n.area.y == 0 && n.area.width == n.geometry.width && n.area.height == n.geometry.height)
            return;
    }
    if (pid != 0 && pidOf(n.drawable) != pid)
        return;
    Damage damage;
    damage.window = n.drawable;
    damage.at = at;
    damage.area = Rect{n.area.x, n.area.y, n.area.width, n.area.height};
    const int x0 = std::max(0, n.geometry.x + n.area.x);
    const int y0 = std::max(0, n.geometry.y + n.area.y);
    const int x1 = std::min(screenWidth_, n.geometry.x + n.area.x + n.area.width);
    const int y1 = std::min(screenHeight_, n.geometry.y + n.area.y + n.area.height);
    if (x1 <= x0 || y1 <= y0)
        return;  // drawn wholly off the screen: nobody sees it
    damage.screen = Rect{x0, y0, x1 - x0, y1 - y0};
    *out = damage;
}

std::optional<XWatch::Damage> XWatch::nextDamage(pid_t pid, Clock::time_point deadline)
{
    Display* d = dpy(display_);
    std::optional<Damage> found;
    for (;;) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            handle(&e, &found, pid);
            if (found)
                return found;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
    }
}

void XWatch::drain()
{
    Display* d = dpy(display_);
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        handle(&e, nullptr, 0);
    }
}

void XWatch::forgetWindows()
{
    drain();
    windows_.clear();
}

bool XWatch::flat(unsigned long window, const Rect& part)
{
    const int width = part.width, height = part.height;
    XImage* image = XGetImage(dpy(display_), window, part.x, part.y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool same = true;
    for (int y = 0; y < height && same; ++y) {
        for (int x = 0; x < width && same; ++x)
            same = XGetPixel(image, x, y) == first;
    }
    XDestroyImage(image);
    return same;
}

bool XWatch::flatOnScreen(unsigned long window)
{
    // Only what lies on the screen can have been seen (and only that can be read back).
    const Rect r = onScreen(window);
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(screenWidth_, r.x + r.width), y1 = std::min(screenHeight_, r.y + r.height);
    if (x1 <= x0 || y1 <= y0)
        return true;
    return flat(window, Rect{x0 - r.x, y0 - r.y, x1 - x0, y1 - y0});
}

long XWatch::pidOf(unsigned long window)
{
    auto& t = windows_[window];
    if (t.pid >= 0)
        return t.pid;
    Display* d = dpy(display_);
    const Atom netWmPid = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data) {
        if (format == 32 && count == 1)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    // Set by the program before it maps the window; unknown until then.
    if (pid != 0 || t.mapped)
        t.pid = pid;
    return pid;
}

std::string XWatch::titleOf(unsigned long window)
{
    XTextProperty text{};
    std::string title;
    if (XGetWMName(dpy(display_), window, &text) && text.value) {
        title.assign(reinterpret_cast<const char*>(text.value), text.nitems);
        XFree(text.value);
    }
    return title;
}

std::optional<unsigned long> XWatch::mappedWindow(pid_t pid, const std::string& title, int width, int height)
{
    drain();
    for (const auto& [w, t] : windows_) {
        if (!t.mapped || pidOf(w) != pid)
            continue;
        if (!title.empty() && titleOf(w) == title)
            return w;
        if (title.empty()) {
            const Rect r = onScreen(w);
            if (r.width == width && r.height == height)
                return w;
        }
    }
    return std::nullopt;
}

XWatch::Rect XWatch::onScreen(unsigned long window)
{
    Display* d = dpy(display_);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, window, &a))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, window, root_, 0, 0, &x, &y, &child);
    return Rect{x, y, a.width, a.height};
}

void XWatch::focus(unsigned long window)
{
    Display* d = dpy(display_);
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XSync(d, False);
}

void XWatch::click(int screenX, int screenY)
{
    Display* d = dpy(display_);
    XTestFakeMotionEvent(d, -1, screenX, screenY, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, 30);
    XSync(d, False);
}

void XWatch::key(const char* keysymName, bool down)
{
    Display* d = dpy(display_);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysymName));
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
    XFlush(d);
}

double XWatch::meanLevel(unsigned long window, const Rect& r)
{
    Display* d = dpy(display_);
    XImage* image = XGetImage(d, window, r.x, r.y, static_cast<unsigned>(r.width), static_cast<unsigned>(r.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return -1;
    double sum = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            sum += static_cast<double>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
        }
    }
    XDestroyImage(image);
    return sum / (static_cast<double>(r.width) * r.height);
}

bool XWatch::saveWindow(unsigned long window, const std::string& path)
{
    const Rect r = onScreen(window);
    if (r.width <= 0 || r.height <= 0)
        return false;
    XImage* image = XGetImage(dpy(display_), window, 0, 0, static_cast<unsigned>(r.width),
                              static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << r.width << ' ' << r.height << "\n255\n";
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const char rgb[3] = {static_cast<char>((p >> 16) & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                                 static_cast<char>(p & 0xFF)};
            out.write(rgb, 3);
        }
    }
    XDestroyImage(image);
    return static_cast<bool>(out);
}

}  // namespace quillfin::meter
