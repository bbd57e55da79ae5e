// Where the compositor has no bell for its clients (Wayland), what the bell would have said is
// shown beside the device.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace quillfin::e2e {
namespace {

// The hint's and the note's ground in Qt's own look: a pale yellow no other window here shows.
int notePixels(const QImage& screen)
{
    int n = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) & 0xffffffu) == 0xffffdcu)
                ++n;
    return n;
}

TEST(BellStandIn, ResettingTheBestScoresIsSeenWhereNoBellRings)
{
    if (Desktop::kind() != Desktop::Kind::Wayland || !Desktop::xwaylandDisplay().isEmpty())
        GTEST_SKIP() << "an X server rings its bell";
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // The program logs its side of the Wayland protocol, so that the test knows when the
    // compositor has given the device the keyboard: keys before that reach no client.
    DeviceSession session(
        {runDir(), config.path(), QStringLiteral("dummy"), {}, {QStringLiteral("WAYLAND_DEBUG=client")}});
    session.start();
    // The splash has the keyboard before PLAY: what counts is an entry after it, not left since.
    const qsizetype beforePlay = session.process().standardError().size();
    session.play();
    // A click on the face, as a user gives a window the keyboard.
    session.focus();
    const auto keyboardOnTheDevice = [&] {
        const QString log = session.process().standardError();
        const qsizetype entered = log.lastIndexOf(QRegularExpression(QStringLiteral(R"(wl_keyboard@\d+\.enter\()")));
        return entered > beforePlay
               && entered > log.lastIndexOf(QRegularExpression(QStringLiteral(R"(wl_keyboard@\d+\.leave\()")));
    };
    const QDeadlineTimer entered(10000);
    while (!keyboardOnTheDevice() && !entered.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(keyboardOnTheDevice()) << "weston never gave the device the keyboard";
    ASSERT_EQ(notePixels(Desktop::grab()), 0) << "a note before anything was done";

    // The menu from the keyboard, at the middle of the device; once it is up (a compositor
    // takes a frame or two to show it, and keys before that are lost), up from its top wraps
    // to Exit, then Always on Top, then Volume, then (Pause is off outside a game) the reset.
    // Each key is given once the last one shows (its highlight moved).
    const QRect middle(session.toScreen(QPoint(611 / 2, 319 / 2)), QSize(300, 300));
    QImage shown = Desktop::grab(middle);
    // The menu's keystroke is held until the menu shows: weston ends a menu's grab when a key
    // of the keystroke that opened it is let go before the program's request for the grab
    // reaches it, and a keystroke from xdotool lets go within a few ms (a person's finger stays
    // down longer).
    const auto keyShown = [&](const QString& keysym, bool held) {
        held ? Desktop::keyDown(keysym) : Desktop::key(keysym);
        const QDeadlineTimer changed(5000);
        QImage now;
        while ((now = Desktop::grab(middle)) == shown && !changed.hasExpired())
            QThread::msleep(20);
        if (held)
            Desktop::keyUp(keysym);
        const bool seen = now != shown;
        shown = now;
        return seen;
    };
    ASSERT_TRUE(keyShown(QStringLiteral("shift+F10"), true))
        << "the menu did not open; the program's last words:\n"
        << session.process().standardError().right(3000).toStdString();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(keyShown(QStringLiteral("Up"), false)) << "the menu did not follow Up " << i + 1;
    Desktop::key(QStringLiteral("Return"));
    const QDeadlineTimer deadline(5000);
    int seen = 0;
    while ((seen = notePixels(Desktop::grab())) < 400 && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_GE(seen, 400) << "nothing shown for the reset; screen: "
                         << Screen::save({Desktop::grab(), {}, 0, 0}, QStringLiteral("bell-stand-in")).toStdString();
    EXPECT_TRUE(session.process().running());
    session.process().stop();
}

}  // namespace
}  // namespace quillfin::e2e
