// Pause and volume in the real program under X, with real keys: P dims the device and holds
// the game, P again lets it go on, and a volume step is remembered for the next run.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace quillfin::e2e {
namespace {

using lcd::Element;

// The mean grey of the shot's pixels: the paused face is plainly darker.
double brightness(const QImage& image)
{
    double sum = 0;
    const int step = 4;
    int count = 0;
    for (int y = 0; y < image.height(); y += step) {
        for (int x = 0; x < image.width(); x += step) {
            sum += qGray(image.pixel(x, y));
            ++count;
        }
    }
    return count ? sum / count : 0;
}

TEST(Pause, PHoldsTheGameDimmedAndPAgainGoesOnAndTheVolumeIsRemembered)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    session.start();
    session.play();
    Desktop::key(QStringLiteral("Left"));
    const Screen::Wait gameA = session.screen().waitUntil(
        [](const Shot& s) { return lcdOf().lit(s, Element::Im_GameA) && lcdOf().lit(s, Element::Im_Man2); }, 5000,
        QStringLiteral("pause-game-a"));
    ASSERT_TRUE(gameA) << lcdOf().describe(gameA.last).toStdString();
    const double running = brightness(gameA.last.image);

    Desktop::key(QStringLiteral("p"));
    const Screen::Wait dimmed = session.screen().waitUntil(
        [running](const Shot& s) { return brightness(s.image) < running * 0.7; }, 5000, QStringLiteral("pause-dimmed"));
    ASSERT_TRUE(dimmed) << "the face is not dimmed";
    // Held: for a second and a half (a dozen game ticks) not one pixel changes.
    const Screen::Wait moved = session.screen().waitUntil(
        [&dimmed](const Shot& s) { return s.image != dimmed.last.image; }, 1500, QStringLiteral("pause-held"));
    EXPECT_FALSE(moved) << "the paused game moved";

    Desktop::key(QStringLiteral("p"));
    const Screen::Wait back = session.screen().waitUntil(
        [running](const Shot& s) { return brightness(s.image) > running * 0.9 && lcdOf().lit(s, Element::Im_GameA); },
        5000, QStringLiteral("pause-resumed"));
    EXPECT_TRUE(back) << "the game did not come back";

    Desktop::key(QStringLiteral("ctrl+Down"));
    Desktop::key(QStringLiteral("ctrl+Down"));
    const QString ini = storeFile(config);
    const Screen::Wait stored = session.screen().waitUntil(
        [&ini](const Shot&) {
            QFile f(ini);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("Volume=2");
        },
        5000, QStringLiteral("pause-volume"));
    EXPECT_TRUE(stored) << "Volume=2 not stored in " << ini.toStdString();
    session.process().stop();
}

}  // namespace
}  // namespace quillfin::e2e
