// Where the compositor has no bell for its clients (Wayland), what the bell would have said is
// shown beside the device.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDeadlineTimer>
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
    DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    session.start();
    session.play();
    // The keys go to the window with the keyboard: on Wayland the device has it only once the
    // compositor gives it, which a click on the face makes sure of, as for a user.
    session.focus();
    ASSERT_EQ(notePixels(Desktop::grab()), 0) << "a note before anything was done";

    // The menu from the keyboard, at the middle of the device; once it is up (a compositor
    // takes a frame or two to show it, and keys before that are lost), up from its top wraps
    // to Exit, then Always on Top, then Volume, then (Pause is off outside a game) the reset.
    // Each key is given once the last one shows (its highlight moved).
    const QRect middle(session.toScreen(QPoint(611 / 2, 319 / 2)), QSize(300, 300));
    QImage shown = Desktop::grab(middle);
    const auto keyShown = [&](const QString& keysym) {
        Desktop::key(keysym);
        const QDeadlineTimer changed(5000);
        QImage now;
        while ((now = Desktop::grab(middle)) == shown && !changed.hasExpired())
            QThread::msleep(20);
        const bool seen = now != shown;
        shown = now;
        return seen;
    };
    // weston hands a newly mapped window the keyboard some time after it shows, and a key it
    // gets before that goes to no client: the menu key is given again, up to three times, until
    // the menu shows (a program that never opened it would fail all three).
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt)
        opened = keyShown(QStringLiteral("shift+F10"));
    ASSERT_TRUE(opened) << "the menu did not open";
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(keyShown(QStringLiteral("Up"))) << "the menu did not follow Up " << i + 1;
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
