// Full screen as the user meets it: remembered from the last run, and F11 there and back,
// on every desktop. The device is read from the screen alone, so that the same test holds
// where the program's windows cannot be asked where they are (Wayland, XWayland).
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace quillfin::e2e {
namespace {

using lcd::Element;

// On a Wayland compositor, the screen's top-left corner, which the device at zoom 1 never covers
// on this screen: black in full screen, the compositor's background otherwise.
bool cornerBlack(const QImage& screen)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((screen.pixel(x, y) & 0xffffffu) != 0)
                return false;
    return true;
}

struct Seen {
    std::optional<QPoint> face;
    bool black = false;
};

// Whether the device window covers the screen: on X11 by its size as the server has it (the bare
// server's root is black too), on Wayland by the compositor's background gone from the corner.
Seen look(const DeviceSession& session)
{
    const std::optional<QPoint> face = session.deviceSeenAt();
    if (Desktop::kind() == Desktop::Kind::Wayland)
        return {face, cornerBlack(Desktop::grab())};
    const std::optional<Desktop::WindowId> w = session.shownDeviceWindow();
    return {face, w && Desktop::geometry(*w) == QRect(QPoint(0, 0), Desktop::screenSize())};
}

// Waits until the device is seen in (full) or out of full screen: at the centre of the screen in
// full screen and where the program places it, at windowed when that is given (where the
// compositor places windows, the place it chose the first time), anywhere otherwise. Returns
// where it is seen.
std::optional<QPoint> waitForState(const DeviceSession& session, bool full, const QString& name,
                                   std::optional<QPoint> windowed = DeviceSession::centredOrigin())
{
    const QDeadlineTimer deadline(10000);
    Seen seen;
    for (;;) {
        seen = look(session);
        const std::optional<QPoint> wanted = full ? DeviceSession::centredOrigin() : windowed;
        if (seen.face && (!wanted || seen.face == wanted) && seen.black == full)
            return seen.face;
        if (deadline.hasExpired())
            break;
        QThread::msleep(50);
    }
    ADD_FAILURE() << name.toStdString() << ": the device is "
                  << (seen.face ? QStringLiteral("at %1,%2").arg(seen.face->x()).arg(seen.face->y()).toStdString()
                                : std::string("not seen"))
                  << (seen.black ? ", full screen" : ", not full screen")
                  << "; screen: " << Screen::save({Desktop::grab(), {}, 0, 0}, name).toStdString();
    return std::nullopt;
}

QByteArray storeText(const QTemporaryDir& config)
{
    QFile store(storeFile(config));
    return store.open(QIODevice::ReadOnly) ? store.readAll() : QByteArray();
}

// The settings file reaches a content: it is written by the program as the state changes.
bool waitForStore(const QTemporaryDir& config, const QByteArray& line, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!storeText(config).contains(line)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Where PLAY puts the device, and where it must come back to the pixel after full screen:
// wherever an X server places the windows (alone, under a window manager, or XWayland's manager,
// which takes a place only from where a window was created), the centre. A native Wayland
// client cannot ask for a place: the compositor puts the window anew each time, anywhere on the
// screen, so there only the state and a device seen whole are expected.
std::optional<QPoint> windowedPlace()
{
    const bool nativeWayland = Desktop::kind() == Desktop::Kind::Wayland && Desktop::xwaylandDisplay().isEmpty();
    return nativeWayland ? std::nullopt : std::optional<QPoint>(DeviceSession::centredOrigin());
}

// F11 into (full) or out of full screen: the device is seen so, out of it at its windowed place,
// and the setting follows.
bool pressF11Into(const DeviceSession& session, const QTemporaryDir& config, bool full, int round)
{
    Desktop::key(QStringLiteral("F11"));
    const QString name = QString::fromLatin1(full ? "fullscreen-again-%1" : "fullscreen-left-%1").arg(round);
    if (!waitForState(session, full, name, windowedPlace()))
        return false;
    EXPECT_TRUE(waitForStore(config, full ? "FullScreen=1" : "FullScreen=0")) << storeText(config).toStdString();
    return true;
}

// Started with full screen remembered, the device comes full screen after PLAY, centred on
// black, and stays so while a game starts, the setting kept; F11 brings the window back to its
// place and the setting off, and round trips leave the window where it was.
TEST(FullScreen, ARememberedFullScreenComesBackAndF11RoundTripsKeepThePlace)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Brenlow")));
    {
        QFile store(storeFile(config));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write("[General]\nFullScreen=1\n");
    }
    ASSERT_LT(Desktop::screenSize().width(), 611 * 2) << "this test wants the device at zoom 1 in full screen";

    DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    session.start();
    const std::optional<QRect> splash = session.splashArea();
    ASSERT_TRUE(splash);
    Desktop::click(splash->topLeft() + DeviceSession::kPlayCentre);
    Desktop::mouseMove(QPoint(Desktop::screenSize().width() - 1, Desktop::screenSize().height() - 1));
    ASSERT_TRUE(waitForState(session, true, QStringLiteral("fullscreen-remembered")));
    // Kept for whoever looks at how full screen comes out on this desktop.
    Screen::save({Desktop::grab(), {}, 0, 0},
                 QStringLiteral("fullscreen-on-") + QString::fromLocal8Bit(qgetenv("QUILLFIN_E2E_DESKTOP")));
    session.adopt(DeviceSession::centredOrigin());
    session.focus();

    // A game starts in full screen; by then every report of the window system has come in.
    Desktop::key(QStringLiteral("Left"));
    const Screen::Wait gameA = session.screen().waitUntil(
        [](const Shot& s) { return lcdOf().lit(s, Element::Im_GameA) && lcdOf().lit(s, Element::Im_Man2); }, 5000,
        QStringLiteral("fullscreen-game-a"));
    EXPECT_TRUE(gameA) << "the device does not play full screen: " << lcdOf().describe(gameA.last).toStdString();
    EXPECT_TRUE(look(session).black) << "full screen was left by itself";
    EXPECT_TRUE(storeText(config).contains("FullScreen=1")) << storeText(config).toStdString();

    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        if (!pressF11Into(session, config, false, round))
            return;
        if (!pressF11Into(session, config, true, round))
            return;
    }
    session.process().stop();
}

// Started windowed, as the user found it: eight F11 round trips leave the device where PLAY
// put it, to the pixel, and a game goes on through them.
TEST(FullScreen, F11RoundTripsFromTheWindowKeepThePlace)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    session.start();
    session.play();
    ASSERT_TRUE(waitForState(session, false, QStringLiteral("fullscreen-windowed-at-play"), windowedPlace()));
    Desktop::key(QStringLiteral("Left"));
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE(round);
        if (!pressF11Into(session, config, true, round))
            return;
        if (!pressF11Into(session, config, false, round))
            return;
    }
    const Screen::Wait gameA =
        session.screen().waitUntil([](const Shot& s) { return lcdOf().lit(s, Element::Im_GameA); }, 5000,
                                   QStringLiteral("fullscreen-game-a-kept"));
    EXPECT_TRUE(gameA) << "the game did not go on: " << lcdOf().describe(gameA.last).toStdString();
    session.process().stop();
}

}  // namespace
}  // namespace quillfin::e2e
