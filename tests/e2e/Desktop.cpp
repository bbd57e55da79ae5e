/*
 * Drives an X desktop for end-to-end tests, partly through child processes and partly through
 * Xlib. Input, focus, titles and the screen size go through xdotool and geometry through xwininfo,
 * by way of run(), which turns a bad exit into an exception. Icons, close requests, window
 * destruction and pixels use the X server directly. Between calls it keeps nothing but one X
 * connection, for screenshots. Input calls return once their tool has exited, so a sequence of
 * them keeps its order.
 */
#include "Desktop.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <stdexcept>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillfin::e2e {

namespace {

// Returns the exception instead of throwing it, so that the throw stays visible at the call.
std::runtime_error failure(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

}  // namespace

// An unset or unknown value counts as Bare. Both wayland and xwayland give Wayland;
// xwaylandDisplay() tells them apart.
Desktop::Kind Desktop::kind()
{
    const QByteArray name = qgetenv("QUILLFIN_E2E_DESKTOP");
    if (name == "openbox")
        return Kind::WindowManager;
    if (name == "wayland" || name == "xwayland")
        return Kind::Wayland;
    return Kind::Bare;
}

// Also empty when xwayland is chosen but its display variable is unset; kindName() then says
// Wayland.
QString Desktop::xwaylandDisplay()
{
    if (qgetenv("QUILLFIN_E2E_DESKTOP") != "xwayland")
        return {};
    return QString::fromLocal8Bit(qgetenv("QUILLFIN_E2E_XWAYLAND_DISPLAY"));
}

const char* Desktop::kindName()
{
    switch (kind()) {
    case Kind::WindowManager: return "X11 with a window manager";
    case Kind::Wayland: return xwaylandDisplay().isEmpty() ? "Wayland" : "XWayland without WAYLAND_DISPLAY";
    case Kind::Bare: break;
    }
    return "X11 alone";
}

// The timeout applies to the start and to the finish separately: with 10000 ms a call can take
// about 20 s, plus up to 1 s after a kill.
QByteArray Desktop::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs))
        throw failure(QStringLiteral("cannot start %1: %2").arg(program, process.errorString()));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Lets the killed child be collected before QProcess is destroyed, which would otherwise
        // find it still running.
        process.waitForFinished(1000);
        throw failure(QStringLiteral("%1 %2 did not finish in %3 ms").arg(program, arguments.join(' ')).arg(timeoutMs));
    }
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw failure(QStringLiteral("%1 %2 failed (%3): %4")
                          .arg(program, arguments.join(' '))
                          .arg(process.exitCode())
                          .arg(QString::fromLocal8Bit(process.readAllStandardError())));
    return process.readAllStandardOutput();
}

void Desktop::xdotool(const QStringList& arguments)
{
    run(QStringLiteral("xdotool"), arguments);
}

QList<Desktop::WindowId> Desktop::windows(qint64 pid, const QString& title)
{
    // search exits with 1 when nothing matches: that is an answer here, not a failure.
    QProcess process;
    // With --all a window must match both pid and name; xdotool's default accepts either. The
    // title is escaped and anchored: A+B becomes ^A\+B$, which does not match "A+B 2".
    process.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                   QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                   QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    // Also false when xdotool could not be started, so a missing tool throws instead of looking
    // like no match.
    if (!process.waitForFinished(10000))
        throw failure(QStringLiteral("xdotool search did not finish"));
    QList<WindowId> found;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const WindowId id = line.trimmed().toULong(&ok);
        // The output's final newline leaves an empty last piece, which is no number and is
        // skipped.
        if (ok)
            found.append(id);
    }
    return found;
}

// Looks before it checks the deadline, so a timeout of 0 still makes one search.
std::optional<Desktop::WindowId> Desktop::waitForWindow(qint64 pid, const QString& title, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QList<WindowId> found = windows(pid, title);
        if (!found.isEmpty())
            return found.front();
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(50);
    }
}

QRect Desktop::geometry(WindowId window)
{
    // xwininfo's absolute corner: xdotool's counts a window manager's frame offset twice.
    const QString out =
        QString::fromLatin1(run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}));
    auto value = [&](const char* label) {
        // The colon and the match on case keep "Width" from matching "Border width:". The sign is
        // optional because a window can lie partly off the left or top edge.
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        const QRegularExpressionMatch m = re.match(out);
        if (!m.hasMatch())
            throw failure(QStringLiteral("no %1 in xwininfo output: %2").arg(QLatin1String(label), out));
        return m.captured(1).toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

QString Desktop::title(WindowId window)
{
    return QString::fromUtf8(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)}))
        .trimmed();
}

QSize Desktop::screenSize()
{
    const QByteArray out = run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    // "1280 800" with its newline becomes two parts, and so QSize(1280, 800).
    const QList<QByteArray> parts = out.simplified().split(' ');
    if (parts.size() != 2)
        throw failure(QStringLiteral("odd display geometry: %1").arg(QString::fromLatin1(out)));
    return QSize(parts[0].toInt(), parts[1].toInt());
}

// windowactivate is a request to the window manager and needs one; windowfocus sets the X input
// focus itself. --sync waits for the change, so that keys sent next go to this window.
void Desktop::focus(WindowId window)
{
    if (kind() == Kind::WindowManager)
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    else
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
}

QList<QSize> Desktop::iconSizes(WindowId window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw failure(QStringLiteral("cannot open the X display"));
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    QList<QSize> sizes;
    // Each picture is its width, its height and width x height pixels, 32-bit items in longs.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 22, False,
                           AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        // Steps from one picture's header to the next: a 16x16 picture takes 2 + 256 items, so the
        // next header is at 258. A zero side or more pixels than remain ends the walk, keeping the
        // sizes found so far. The loop condition keeps count - i - 2 from wrapping below zero.
        for (unsigned long i = 0; i + 2 <= count;) {
            const unsigned long w = items[i];
            const unsigned long h = items[i + 1];
            if (w == 0 || h == 0 || w * h > count - i - 2)
                break;
            sizes << QSize(static_cast<int>(w), static_cast<int>(h));
            i += 2 + w * h;
        }
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return sizes;
}

void Desktop::closeWindow(WindowId window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw failure(QStringLiteral("cannot open the X display"));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. The result
    // tells only whether the event could be encoded, not whether the program obeys; callers must
    // wait for the effect themselves.
    const Status sent = XSendEvent(display, window, False, NoEventMask, &e);
    XSync(display, False);
    XCloseDisplay(display);
    // Checked after the connection is closed, so that throwing does not leak it.
    if (!sent)
        throw failure(QStringLiteral("cannot send the close request to window %1").arg(window));
}

void Desktop::destroyWindow(WindowId window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw failure(QStringLiteral("cannot open the X display"));
    XDestroyWindow(display, window);
    // Waits until the server has handled the request, so that a later look-up sees the window
    // gone.
    XSync(display, False);
    XCloseDisplay(display);
}

// Takes combinations too, such as alt+F4.
void Desktop::key(const QString& keysym)
{
    xdotool({QStringLiteral("key"), keysym});
}

// The key stays down after xdotool has exited, until keyUp() is called with the same keysym.
void Desktop::keyDown(const QString& keysym)
{
    xdotool({QStringLiteral("keydown"), keysym});
}

void Desktop::keyUp(const QString& keysym)
{
    xdotool({QStringLiteral("keyup"), keysym});
}

void Desktop::mouseMove(QPoint screenPos)
{
    // No --sync: it waits forever when the pointer is already there; X keeps the events in order.
    xdotool({QStringLiteral("mousemove"), QString::number(screenPos.x()), QString::number(screenPos.y())});
}

void Desktop::mouseDown(int button)
{
    xdotool({QStringLiteral("mousedown"), QString::number(button)});
}

void Desktop::mouseUp(int button)
{
    xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

void Desktop::click(QPoint screenPos, int button)
{
    mouseMove(screenPos);
    xdotool({QStringLiteral("click"), QString::number(button)});
}

// Asks xdotool for the size each time, so this form does start a program; the form with an area
// does not.
QImage Desktop::grab()
{
    return grab(QRect(QPoint(0, 0), screenSize()));
}

QImage Desktop::grab(const QRect& area)
{
    // Straight from the X server, on a connection kept for the run: no program to start and no
    // more pixels than asked for, so that a shot costs a few milliseconds even on a busy machine.
    static Display* const display = XOpenDisplay(nullptr);
    if (!display)
        throw failure(QStringLiteral("cannot open the X display"));
    const Window root = DefaultRootWindow(display);
    XImage* x = XGetImage(display, root, area.x(), area.y(), static_cast<unsigned>(area.width()),
                          static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!x)
        throw failure(QStringLiteral("cannot read the screen at %1,%2 %3x%4")
                          .arg(area.x())
                          .arg(area.y())
                          .arg(area.width())
                          .arg(area.height()));
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int px = 0; px < area.width(); ++px) {
            const unsigned long pixel = XGetPixel(x, px, y);
            // The shifts hold for a visual with 8 bits a colour, red from bit 16, green from bit 8
            // and blue from bit 0: 0x336699 gives 0x33, 0x66, 0x99.
            line[px] = qRgb(static_cast<int>((pixel & x->red_mask) >> 16),
                            static_cast<int>((pixel & x->green_mask) >> 8), static_cast<int>(pixel & x->blue_mask));
        }
    }
    // Frees the server's picture with its pixels; image holds its own copy.
    XDestroyImage(x);
    return image;
}

}  // namespace quillfin::e2e
