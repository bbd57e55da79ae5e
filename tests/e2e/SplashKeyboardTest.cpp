// The splash driven by the keyboard alone, the pointer far from it: Tab goes through the links
// and back, Esc leaves a link, and Return or Space is PLAY from the window itself.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace quillfin::e2e {
namespace {

bool deviceCentredWithin(const DeviceSession& session, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (const std::optional<Desktop::WindowId> w = session.shownDeviceWindow();
            w && Desktop::geometry(*w).topLeft() == DeviceSession::centredOrigin())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(30);
    }
}

TEST(SplashKeyboard, TabEscReturnAndSpaceReachPlayWithThePointerElsewhere)
{
    SCOPED_TRACE(Desktop::kindName());
    const struct {
        const char* name;
        QStringList keys;
    } cases[] = {
        {"Return at once", {QStringLiteral("Return")}},
        {"Tab round to the window, Return",
         {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")}},
        {"Shift+Tab into the links, Esc, Space",
         {QStringLiteral("shift+Tab"), QStringLiteral("Escape"), QStringLiteral("space")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
        session.start();
        const std::optional<QRect> splash = session.splashArea();
        ASSERT_TRUE(splash);
        // Nowhere near the splash: the keys must reach it without the pointer's help.
        const QSize screen = Desktop::screenSize();
        Desktop::mouseMove(QPoint(screen.width() - 1, screen.height() - 1));
        ASSERT_FALSE(splash->contains(QPoint(screen.width() - 1, screen.height() - 1)));
        for (const QString& key : c.keys)
            Desktop::key(key);
        EXPECT_TRUE(deviceCentredWithin(session, 5000))
            << "the keys did not reach PLAY; screen: "
            << Screen::save({Desktop::grab(), {}, 0, 0}, QStringLiteral("splash-keyboard")).toStdString();
        EXPECT_FALSE(session.splashArea(0)) << "the splash is still up";
        session.process().stop();
    }
}

}  // namespace
}  // namespace quillfin::e2e
