// Best scores kept by an earlier run: a store file written the way the program writes it is
// found at the next start and shown when that game begins.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace quillfin::e2e {
namespace {

using lcd::Element;

TEST(BestScoreRestart, GameBStartsWithTheStoredBestScore)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Brenlow")));
    {
        QFile store(storeFile(config));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write("[General]\nHiScoreA=5\nHiScoreB=37\n");
    }

    DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    session.start();
    session.play();
    Desktop::key(QStringLiteral("Right"));
    // The best score stands for the first second of the game, then the score 0 takes its place.
    const Screen::Wait best = session.screen().waitUntil(
        [](const Shot& s) {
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

// The desktop's logout and `kill` end the program: the sound library must not swallow SIGTERM.
TEST(ProgramEnd, SigtermEndsTheProgramWithItsSoundOpen)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QuillfinProcess program({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    program.start();
    ASSERT_TRUE(program.waitForDeviceWindow());
    ASSERT_EQ(::kill(static_cast<pid_t>(program.pid()), SIGTERM), 0);
    EXPECT_TRUE(program.waitForExit(3000)) << "still running 3 s after SIGTERM";
}

}  // namespace
}  // namespace quillfin::e2e
