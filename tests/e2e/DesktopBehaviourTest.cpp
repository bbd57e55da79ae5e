// What the desktop the program runs on must not change: a held key moves the fisherman once,
// closing the device window ends the program whatever else is up, the desktop's scaling
// settings leave the windows' sizes alone, and the dialogs' title bars carry only their buttons.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

namespace quillfin::e2e {
namespace {

using lcd::Element;

constexpr std::array kFisherman = {Element::Im_Man1, Element::Im_Man2, Element::Im_Man3};

// The places where the fisherman shows, as a set of bits (place 1 is bit 1).
int placesShown(const Shot& s)
{
    int places = 0;
    for (int p = 1; p <= 3; ++p)
        if (lcdOf().lit(s, kFisherman[static_cast<std::size_t>(p - 1)]))
            places |= 1 << p;
    return places;
}

// The places the fisherman shows in during a game: one at a time. The all-segments screen,
// which lights all three, may still be on the screen for a moment after the starting press.
int gamePlaces(const Shot& s)
{
    const int places = placesShown(s);
    return places == ((1 << 1) | (1 << 2) | (1 << 3)) ? 0 : places;
}

// Holds a key for ms, watching the screen all along; every place the fisherman showed in.
int holdWatching(const Screen& screen, const QString& keysym, int ms)
{
    Desktop::keyDown(keysym);
    int seen = 0;
    const qint64 until = screen.nowMs() + ms;
    while (screen.nowMs() < until)
        seen |= gamePlaces(screen.shot());
    Desktop::keyUp(keysym);
    return seen | gamePlaces(screen.shot());
}

QuillfinProcess::Options options(const QTemporaryDir& config, QStringList environment = {})
{
    return {runDir(), config.path(), QStringLiteral("dummy"), {}, std::move(environment)};
}

TEST(HeldKeys, AHeldArrowMovesTheFishermanExactlyOnePlace)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session(options(config));
    session.start();
    session.play();
    const Screen& screen = session.screen();

    // The press that starts game A, held: the fisherman comes at the middle and stays there.
    const int whileStarting = holdWatching(screen, QStringLiteral("Left"), 2000);
    EXPECT_EQ(whileStarting, 1 << 2) << "the starting press moved the fisherman: "
                                     << lcdOf().describe(screen.shot()).toStdString();

    // A tap of Right; a catch going on takes no moves, so the tap is tried again after it.
    Screen::Wait right;
    for (int attempt = 0; attempt < 3 && !right; ++attempt) {
        Desktop::key(QStringLiteral("Right"));
        right =
            screen.waitUntil([](const Shot& s) { return placesShown(s) == 1 << 3; }, 700, QStringLiteral("held-right"));
    }
    ASSERT_TRUE(right) << "a press of Right did not take him to place 3: "
                       << lcdOf().describe(right.last).toStdString();

    // From the right end a held Left has room for two moves; it must make one.
    const int whileHeld = holdWatching(screen, QStringLiteral("Left"), 2000);
    // He may have left place 3 before the first look; he must never reach place 1.
    EXPECT_EQ(whileHeld & ~(1 << 3), 1 << 2) << "held Left for 2 s: places seen (bits) " << whileHeld;
    const Shot after = screen.shot();
    EXPECT_EQ(placesShown(after), 1 << 2) << lcdOf().describe(after).toStdString();
    session.process().stop();
}

void expectEndsSoon(QuillfinProcess& process, const char* when)
{
    EXPECT_TRUE(process.waitForExit(5000)) << "closing the device window " << when << " did not end the program";
    EXPECT_TRUE(process.exitedNormally());
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(Closing, BeforePlayTheDeviceWindowEndsTheProgram)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session(options(config));
    session.start();
    ASSERT_NE(session.window(), 0u);
    Desktop::closeWindow(session.window());
    expectEndsSoon(session.process(), "before PLAY");
}

TEST(Closing, WithTheAboutWindowOpenTheDeviceWindowEndsTheProgram)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session(options(config));
    session.start();
    session.play();
    Desktop::key(QStringLiteral("F1"));
    ASSERT_TRUE(Desktop::waitForWindow(session.process().pid(), QString::fromLatin1(DeviceSession::kAboutTitle), 5000))
        << "F1 did not open the about window";
    Desktop::closeWindow(session.window());
    expectEndsSoon(session.process(), "with the about window open");
}

// The icon comes to the windows just after the first frame; it carries every size drawn.
TEST(Icons, TheSplashAndTheDeviceWindowCarryTheIconAtEverySize)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session(options(config));
    session.start();
    const std::optional<Desktop::WindowId> splash =
        Desktop::waitForWindow(session.process().pid(), QString::fromLatin1(DeviceSession::kSplashTitle), 5000);
    ASSERT_TRUE(splash);
    const QList<QSize> expected{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    const auto sorted = [](QList<QSize> sizes) {
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        return sizes;
    };
    const QDeadlineTimer deadline(5000);
    QList<QSize> shown;
    while ((shown = sorted(Desktop::iconSizes(*splash))) != expected && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_EQ(shown, expected) << "the splash";
    session.play();
    EXPECT_EQ(sorted(Desktop::iconSizes(session.window())), expected) << "the device window";
}

// What desktops export to scale Qt programs; the device and the splash stay in screen pixels.
TEST(Scaling, TheDesktopsScalingSettingsLeaveTheWindowSizesAlone)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session(options(
        config, {QStringLiteral("QT_SCREEN_SCALE_FACTORS=1.5"), QStringLiteral("QT_SCALE_FACTOR=2"),
                 QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=1"), QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR=1")}));
    session.start();
    const std::optional<QRect> splash = session.splashArea();
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->size(), QSize(269, 293));
    session.play();
    EXPECT_EQ(Desktop::geometry(session.window()).size(), QSize(611, 319));
    EXPECT_EQ(session.origin(), DeviceSession::centredOrigin());
    session.process().stop();
}

// The buttons in the right part of a window's title bar, the part the caption leaves free:
// each run of columns holding a pixel off the bar's own colour is one button's mark. The bar
// is taken as the strip just above the client area (its last row, a parting line, left out).
int titleBarButtons(const QRect& client)
{
    constexpr int kStripHeight = 18;
    const QRect strip(client.left() + client.width() * 3 / 5, client.top() - 2 - kStripHeight,
                      client.width() * 2 / 5 - 3, kStripHeight);
    const QImage bar = Desktop::grab(strip).convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            ++counts[bar.pixel(x, y)];
    const QRgb face =
        std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    const auto off = [face](QRgb c) {
        return std::abs(qRed(c) - qRed(face)) > 40 || std::abs(qGreen(c) - qGreen(face)) > 40
               || std::abs(qBlue(c) - qBlue(face)) > 40;
    };
    int buttons = 0;
    int lastMarked = -10;
    for (int x = 0; x < bar.width(); ++x) {
        bool marked = false;
        for (int y = 0; y < bar.height() && !marked; ++y)
            marked = off(bar.pixel(x, y));
        if (!marked)
            continue;
        if (x - lastMarked > 3)
            ++buttons;
        lastMarked = x;
    }
    return buttons;
}

// Qt's own decoration on Wayland would give both dialogs minimise, maximise and close, openbox
// ignores the hints for fewer buttons, and an X server alone draws no title bar at all. The
// dialogs' own bars are checked as a user sees them: the buttons, a drag, the close button.
TEST(TitleBars, TheSplashShowsNoButtonAndTheAboutWindowOnlyClose)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session(options(config));
    session.start();
    const std::optional<QRect> splash = session.splashArea();
    ASSERT_TRUE(splash);
    const auto expectButtons = [](const QRect& client, int expected, const char* shotName) {
        const int buttons = titleBarButtons(client);
        EXPECT_EQ(buttons, expected)
            << "screen saved as " << Screen::save({Desktop::grab(), {}}, QString::fromLatin1(shotName)).toStdString();
    };
    expectButtons(*splash, 0, "splash-title-bar");

    session.play();
    Desktop::key(QStringLiteral("F1"));
    const std::optional<QRect> about = session.aboutArea();
    ASSERT_TRUE(about) << "F1 did not open the about window";
    expectButtons(*about, 1, "about-title-bar");

    // Moved by its title bar, which hands the drag to the window manager or the compositor
    // where there is one; toward the side with room,
    // as the compositor may have put the window anywhere and the pointer cannot leave the screen.
    const QPoint grip(about->left() + 40, about->top() - 10);
    const QPoint by(grip.x() >= 130 ? -120 : 120, 150);
    Desktop::mouseMove(grip);
    Desktop::mouseDown();
    for (int i = 1; i <= 5; ++i) {
        Desktop::mouseMove(grip + by * i / 5);
        QThread::msleep(30);
    }
    Desktop::mouseUp();
    std::optional<QRect> moved;
    const QDeadlineTimer deadline(5000);
    do {
        moved = session.aboutArea(1000);
    } while ((!moved || moved->topLeft() != about->topLeft() + by) && !deadline.hasExpired());
    ASSERT_TRUE(moved) << "the about window left the screen";
    EXPECT_EQ(moved->topLeft(), about->topLeft() + by);

    // Its close button, at the bar's right end, hides it.
    Desktop::click(QPoint(moved->right() - 12, moved->top() - 12));
    const QDeadlineTimer closing(5000);
    while (session.aboutArea(0) && !closing.hasExpired())
        QThread::msleep(50);
    EXPECT_FALSE(session.aboutArea(0)) << "the close button left the about window on the screen";
    session.process().stop();
}

// Esc and Alt+F4 close the about window on every desktop, and the arrows reach the device
// again at once, without a click on it.
TEST(Closing, TheAboutWindowClosesWithEscAndAltF4AndTheKeyboardGoesBackToTheDevice)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session(options(config));
    session.start();
    session.play();
    const Screen& screen = session.screen();
    int game = 0;
    for (const char* closeKey : {"Escape", "alt+F4"}) {
        SCOPED_TRACE(closeKey);
        Desktop::key(QStringLiteral("F1"));
        const std::optional<QRect> about = session.aboutArea();
        ASSERT_TRUE(about) << "F1 did not open the about window";
        Desktop::key(QString::fromLatin1(closeKey));
        const QDeadlineTimer closing(5000);
        while (session.aboutArea(0) && !closing.hasExpired())
            QThread::msleep(50);
        ASSERT_FALSE(session.aboutArea(0)) << closeKey << " left the about window open";
        EXPECT_TRUE(session.process().running()) << closeKey << " ended the program";

        // The arrow keys work the device again: a game starts, or the fisherman moves.
        if (game == 0) {
            Desktop::key(QStringLiteral("Left"));
            const Screen::Wait started = screen.waitUntil(
                [](const Shot& s) { return lcdOf().lit(s, Element::Im_GameA) && gamePlaces(s) == (1 << 2); }, 5000,
                QStringLiteral("about-closed-game-a"));
            EXPECT_TRUE(started) << "Left after closing the about window did not start game A: "
                                 << lcdOf().describe(started.last).toStdString();
            game = 1;
        } else {
            Desktop::key(QStringLiteral("Right"));
            const Screen::Wait moved = screen.waitUntil([](const Shot& s) { return gamePlaces(s) == (1 << 3); }, 3000,
                                                        QStringLiteral("about-closed-moved"));
            EXPECT_TRUE(moved) << "Right after closing the about window did not move the fisherman: "
                               << lcdOf().describe(moved.last).toStdString();
        }
    }
    session.process().stop();
}

}  // namespace
}  // namespace quillfin::e2e
