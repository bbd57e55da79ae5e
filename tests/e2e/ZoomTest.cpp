// The program's zoom against the screen it starts on.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace quillfin::e2e {
namespace {

using lcd::Element;

// A zoom chosen on a larger screen, remembered: on this one (1024 x 768) the windows come at the
// largest zoom that fits, PLAY is on the screen and starts the device, Ctrl+Plus grows nothing,
// and the larger screen's choice stays stored.
TEST(Zoom, ARememberedZoomTooLargeForTheScreenIsLoweredAndKept)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Brenlow")));
    {
        QFile store(storeFile(config));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write("[General]\nZoom=4\n");
    }
    const QSize screen = Desktop::screenSize();
    // The device at zoom 2 is 1222 pixels wide.
    ASSERT_LT(screen.width(), 611 * 2) << "this test wants a screen too narrow for zoom 2";

    DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    session.start();
    const std::optional<QRect> splash = session.splashArea();
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->size(), QSize(269, 293)) << "the splash is not at the zoom that fits";
    const QPoint play = splash->topLeft() + DeviceSession::kPlayCentre;
    EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(play)) << "PLAY is off the screen";

    session.play();  // clicks PLAY where it is seen, and finds the device on the screen
    EXPECT_EQ(session.origin(), DeviceSession::centredOrigin());
    Desktop::key(QStringLiteral("Left"));
    const Screen::Wait gameA = session.screen().waitUntil(
        [](const Shot& s) { return lcdOf().lit(s, Element::Im_GameA) && lcdOf().lit(s, Element::Im_Man2); }, 5000,
        QStringLiteral("zoom-lowered-game-a"));
    EXPECT_TRUE(gameA) << "the device does not play: " << lcdOf().describe(gameA.last).toStdString();

    Desktop::key(QStringLiteral("ctrl+plus"));
    // The program handles keys in their order: once the Right pressed after it has moved the
    // fisherman, Ctrl+Plus has been handled too, and the size can be looked at.
    Desktop::key(QStringLiteral("Right"));
    const Screen::Wait handled = session.screen().waitUntil(
        [](const Shot& s) { return lcdOf().lit(s, Element::Im_Man3); }, 5000, QStringLiteral("zoom-after-ctrl-plus"));
    EXPECT_TRUE(handled) << "the keys after Ctrl+Plus were not handled: "
                         << lcdOf().describe(handled.last).toStdString();
    if (Desktop::kind() != Desktop::Kind::Wayland) {
        EXPECT_EQ(Desktop::geometry(session.window() ? session.window() : *session.shownDeviceWindow()).size(),
                  QSize(611, 319))
            << "Ctrl+Plus grew the device past the screen";
    }
    QFile store(storeFile(config));
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_TRUE(store.readAll().contains("Zoom=4")) << "the larger screen's zoom was not kept";
    store.close();

    // Ctrl+0 here, where the device already shows at its own size, is still the user's choice:
    // it is remembered, so that the larger screen, too, shows the device at its own size.
    Desktop::key(QStringLiteral("ctrl+0"));
    const QDeadlineTimer deadline(5000);
    QByteArray stored;
    for (;;) {
        QFile again(storeFile(config));
        if (again.open(QIODevice::ReadOnly))
            stored = again.readAll();
        if (stored.contains("Zoom=1") || deadline.hasExpired())
            break;
        QThread::msleep(20);
    }
    EXPECT_TRUE(stored.contains("Zoom=1")) << "Ctrl+0 was not remembered: " << stored.toStdString();
    session.process().stop();
}

}  // namespace
}  // namespace quillfin::e2e
