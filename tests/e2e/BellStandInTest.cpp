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
    ASSERT_EQ(notePixels(Desktop::grab()), 0) << "a note before anything was done";

    // The menu from the keyboard; up from its top wraps to Exit, and once more is the reset.
    Desktop::key(QStringLiteral("shift+F10"));
    Desktop::key(QStringLiteral("Up"));
    Desktop::key(QStringLiteral("Up"));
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
