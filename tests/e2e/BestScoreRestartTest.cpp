// Best scores kept by an earlier run: a store file written the way the program writes it is
// found at the next start and shown when that game begins.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <QThread>

#include <array>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

namespace quillfin::e2e {
namespace {

using lcd::Element;

TEST(BestScoreRestart, GameBStartsWithTheStoredBestScore)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Opening a QFile for writing creates the file but not its folder, so the folder comes first.
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Brenlow")));
    {
        QFile store(storeFile(config));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        // The two games get different scores, so that showing game A's 5 in game B cannot pass for
        // 37.
        store.write("[General]\nHiScoreA=5\nHiScoreB=37\n");
    }

    DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    session.start();
    session.play();
    Desktop::key(QStringLiteral("Right"));
    // The best score stands for the first second of the game, then the score 0 takes its place.
    const Screen::Wait best = session.screen().waitUntil(
        [](const Shot& s) {
            // Game A must be dark too: on the all-segments screen both game signs are lit.
            return lcdOf().lit(s, Element::Im_GameB) && lcdOf().dark(s, Element::Im_GameA)
                   && lcdOf().number(s) == shownScore(37);
        },
        800, QStringLiteral("best-score-b"));
    EXPECT_TRUE(best) << "game B does not show its best score 037: " << lcdOf().describe(best.last).toStdString()
                      << "\nshot: " << best.savedAs.toStdString();
    const Screen::Wait zero = session.screen().waitUntil(
        [](const Shot& s) { return lcdOf().number(s) == shownScore(0) && lcdOf().lit(s, Element::Im_Man2); }, 3000,
        QStringLiteral("best-score-b-then-zero"));
    EXPECT_TRUE(zero) << "the score 000 does not follow: " << lcdOf().describe(zero.last).toStdString();
    session.process().stop();
}

// Another process keeps the store's lock through a game over: the save is given up within about
// a second, the error box says so, and the game-over blink goes on behind it.
TEST(BestScoreRestart, AGameOverWithTheStoreLockedShowsTheErrorBoxAndGoesOnBlinking)
{
    if (Desktop::kind() != Desktop::Kind::Bare)
        GTEST_SKIP() << "the box is moved off the device by the X server alone";
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Brenlow")));
    const QByteArray lockPath = (storeFile(config) + QStringLiteral(".lock")).toLocal8Bit();
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    session.start();
    session.play();
    const Screen& screen = session.screen();
    Desktop::key(QStringLiteral("Left"));

    // A player who catches one fish, then lets the game run out.
    const auto misses = [](const Shot& s) { return lcdOf().missesShown(s); };
    // The all-segments screen, misses and all, may still be up for a moment after the key.
    const Screen::Wait ready =
        screen.waitUntil([&](const Shot& s) { return lcdOf().lit(s, Element::Im_GameA) && misses(s) == 0; }, 3000,
                         QStringLiteral("locked-ready"));
    ASSERT_TRUE(ready) << "game A did not start: " << lcdOf().describe(ready.last).toStdString();
    int score = 0;
    const qint64 giveUp = screen.nowMs() + 90000;
    while (score < 1 && screen.nowMs() < giveUp) {
        const Shot s = screen.shot();
        ASSERT_LT(misses(s), 3) << "the game ended before a catch";
        score = std::max(score, lcdOf().score(s));
        stepTowardTheBite(screen, s, QStringLiteral("locked-move"));
    }
    ASSERT_GE(score, 1) << "no catch";

    const Screen::Wait over =
        screen.waitUntil([&](const Shot& s) { return misses(s) == 3; }, 120000, QStringLiteral("locked-misses"));
    ASSERT_TRUE(over) << "no third miss";
    const std::optional<Desktop::WindowId> box =
        Desktop::waitForWindow(session.process().pid(), QStringLiteral("Quillfin (Horvik) Simulator"), 10000);
    ASSERT_TRUE(box) << "no error box; stderr: " << session.process().standardError().toStdString();
    Desktop::run(QStringLiteral("xdotool"),
                 {QStringLiteral("windowmove"), QString::number(*box), QStringLiteral("0"), QStringLiteral("0")});
    // The box out of the digits' way before they are read: moved once X says it is at 0,0.
    const QDeadlineTimer moved(5000);
    while (Desktop::geometry(*box).topLeft() != QPoint(0, 0) && !moved.hasExpired())
        QThread::msleep(20);
    ASSERT_EQ(Desktop::geometry(*box).topLeft(), QPoint(0, 0)) << "the error box did not move out of the way";
    bool sawDark = false;
    bool sawNumber = false;
    const Screen::Wait blink = screen.waitUntil(
        [&](const Shot& s) {
            bool dark = true;
            for (int place = 1; place <= 4; ++place)
                dark = dark && lcdOf().digit(s, place) == LcdReader::kBlank;
            sawDark = sawDark || dark;
            sawNumber = sawNumber || lcdOf().score(s) >= 0;
            return sawDark && sawNumber;
        },
        5000, QStringLiteral("locked-blink"));
    EXPECT_TRUE(blink) << "the game-over blink stopped behind the box (dark seen: " << sawDark
                       << ", number seen: " << sawNumber << ")";
    EXPECT_NE(session.process().standardError().indexOf(QStringLiteral("lock")), -1)
        << session.process().standardError().toStdString();
    EXPECT_TRUE(session.process().running());
    ::close(lock);
    session.process().stop();
}

// The desktop's logout and `kill` end the program: the sound library must not swallow SIGTERM.
TEST(ProgramEnd, SigtermEndsTheProgramWithItsSoundOpen)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QuillfinProcess program({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    program.start();
    // The signal waits for the device window, so it reaches a program that is up rather than one
    // still starting.
    ASSERT_TRUE(program.waitForDeviceWindow());
    ASSERT_EQ(::kill(static_cast<pid_t>(program.pid()), SIGTERM), 0);
    EXPECT_TRUE(program.waitForExit(3000)) << "still running 3 s after SIGTERM";
}

}  // namespace
}  // namespace quillfin::e2e
