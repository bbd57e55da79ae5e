// Always on top, remembered and chosen from the menu: the window manager is asked to keep the
// device above the others, and an X server alone sees it raised again over a window that
// covers it.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quillfin::e2e {
namespace {

bool waitUntil(const std::function<bool()>& met, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!met()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

QByteArray storeText(const QTemporaryDir& config)
{
    QFile store(storeFile(config));
    return store.open(QIODevice::ReadOnly) ? store.readAll() : QByteArray();
}

bool markedAbove(Desktop::WindowId window)
{
    return Desktop::run(QStringLiteral("xprop"),
                        {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")})
        .contains("_NET_WM_STATE_ABOVE");
}

// The root's child that holds window (itself, or a window manager's frame around it).
Window topLevelOf(Display* display, Window window)
{
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

// Whether a is stacked above b among the root's children (listed bottom to top).
bool stackedAbove(Display* display, Window a, Window b)
{
    const Window ta = topLevelOf(display, a);
    const Window tb = topLevelOf(display, b);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    int ia = -1;
    int ib = -1;
    for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == ta)
            ia = static_cast<int>(i);
        if (children[i] == tb)
            ib = static_cast<int>(i);
    }
    if (children)
        XFree(children);
    return ia >= 0 && ib >= 0 && ia > ib;
}

TEST(AlwaysOnTop, RememberedItStaysAboveAnotherWindowAndTheMenuTurnsItOff)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Brenlow")));
    {
        QFile store(storeFile(config));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write("[General]\nAlwaysOnTop=1\n");
    }
    DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    session.start();
    session.play();
    const Desktop::WindowId device = session.window();
    ASSERT_NE(device, 0u);

    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(display);
    Display* d = display.get();
    if (Desktop::kind() == Desktop::Kind::WindowManager) {
        EXPECT_TRUE(waitUntil([&] { return markedAbove(device); })) << "the window manager was not asked";
    }

    // Another program's window, mapped over the middle of the device, last: on top of the stack.
    const QPoint over = session.toScreen(QPoint(200, 100));
    const Window other = XCreateSimpleWindow(d, DefaultRootWindow(d), over.x(), over.y(), 200, 120, 0, 0, 0xffffff);
    XMapRaised(d, other);
    XSync(d, False);
    EXPECT_TRUE(waitUntil([&] { return stackedAbove(d, static_cast<Window>(device), other); }))
        << "the device stays below the window that covers it";

    // Off from the menu (up from the top wraps to Exit, once more is the item), and remembered.
    session.focus();
    Desktop::key(QStringLiteral("shift+F10"));
    Desktop::key(QStringLiteral("Up"));
    Desktop::key(QStringLiteral("Up"));
    Desktop::key(QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil([&] { return storeText(config).contains("AlwaysOnTop=0"); }))
        << storeText(config).toStdString();
    if (Desktop::kind() == Desktop::Kind::WindowManager) {
        const std::optional<Desktop::WindowId> shown = session.shownDeviceWindow();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(waitUntil([&] { return !markedAbove(*shown); })) << "still kept above";
    }
    XDestroyWindow(d, other);
    XSync(d, False);
    session.process().stop();
}

}  // namespace
}  // namespace quillfin::e2e
