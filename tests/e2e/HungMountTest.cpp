// The program with its files on a mount that does not answer (hung-mount.sh: reads of any
// Quillfin.ini or FISH.WAV there never return): the best-score file's read is given up after the
// store's bound, so the window comes up, the best scores are the defaults, stderr names the file,
// and the game over's save is refused rather than written over the real file; a sound file that
// does not answer fails the start-up like one that cannot be read, with its name on stderr.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace quillfin::e2e {
namespace {

using lcd::Element;

const QByteArray kStored = "[General]\nHiScoreA=42\nHiScoreB=37\n";

// The mount point and the folder it serves, when hung-mount.sh runs us.
struct HungMount {
    QString mount;
    QString folder;
};

std::optional<HungMount> hungMount()
{
    const char* mount = std::getenv("QUILLFIN_E2E_HUNG_MOUNT");
    const char* folder = std::getenv("QUILLFIN_E2E_HUNG_FOLDER");
    if (mount == nullptr || folder == nullptr)
        return std::nullopt;
    return HungMount{QString::fromLocal8Bit(mount), QString::fromLocal8Bit(folder)};
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Plays game A as a player who catches one fish and then lets the game run out; true once the
// third miss shows.
bool catchOneThenLose(const Screen& screen)
{
    const auto misses = [](const Shot& s) { return lcdOf().missesShown(s); };
    int score = 0;
    const qint64 giveUp = screen.nowMs() + 90000;
    while (score < 1 && screen.nowMs() < giveUp) {
        const Shot s = screen.shot();
        if (misses(s) >= 3)
            return false;
        score = std::max(score, lcdOf().score(s));
        stepTowardTheBite(screen, s, QStringLiteral("hung-move"));
    }
    if (score < 1)
        return false;
    return bool(screen.waitUntil([&](const Shot& s) { return misses(s) == 3; }, 120000, QStringLiteral("hung-misses")));
}

TEST(HungMount, BestScoresThatDoNotAnswerAreDefaultsAndNeverOverwritten)
{
    const std::optional<HungMount> hung = hungMount();
    if (!hung)
        GTEST_SKIP() << "run by hung-mount.sh only";
    const QString served = hung->folder + QStringLiteral("/config/Brenlow/Quillfin.ini");
    ASSERT_TRUE(QDir(hung->folder).mkpath(QStringLiteral("config/Brenlow")));
    {
        QFile store(served);
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(kStored);
    }

    DeviceSession session({runDir(), hung->mount + QStringLiteral("/config"), QStringLiteral("dummy"), {}, {}});
    // The splash must come within the session's own wait, the store's 2 s included.
    session.start();
    const QString file = hung->mount + QStringLiteral("/config/Brenlow/Quillfin.ini");
    const QString err = session.process().standardError();
    EXPECT_TRUE(err.contains(file + QStringLiteral(" did not answer within 2 s"))) << err.toStdString();
    session.play();

    // Game A shows its best score for its first second: the default 000, not the 042 the file holds.
    Desktop::key(QStringLiteral("Left"));
    const Screen& screen = session.screen();
    const Screen::Wait best = screen.waitUntil(
        [](const Shot& s) { return lcdOf().lit(s, Element::Im_GameA) && lcdOf().number(s) == shownScore(0); }, 800,
        QStringLiteral("hung-best-a"));
    EXPECT_TRUE(best) << "game A does not show the default best score 000: "
                      << lcdOf().describe(best.last).toStdString() << "\nshot: " << best.savedAs.toStdString();

    // A game that beats the default: its save is refused with the store's box, the file untouched.
    ASSERT_TRUE(catchOneThenLose(screen))
        << "no game with a catch to its end: " << lcdOf().describe(screen.shot()).toStdString();
    const std::optional<Desktop::WindowId> box =
        Desktop::waitForWindow(session.process().pid(), QStringLiteral("Quillfin (Horvik) Simulator"), 10000);
    EXPECT_TRUE(box) << "no error box for the refused save; stderr: "
                     << session.process().standardError().toStdString();
    EXPECT_TRUE(session.process().standardError().contains(QStringLiteral("the save to ") + file
                                                           + QStringLiteral(" was refused")))
        << session.process().standardError().toStdString();
    EXPECT_TRUE(session.process().running());
    session.process().stop();
    EXPECT_EQ(contentOf(served), kStored);
    EXPECT_EQ(QDir(hung->folder + QStringLiteral("/config/Brenlow")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Quillfin.ini")})
        << "the refused save left files beside the store";
}

TEST(HungMount, SoundFileThatDoesNotAnswerFailsTheStartUpWithItsName)
{
    const std::optional<HungMount> hung = hungMount();
    if (!hung)
        GTEST_SKIP() << "run by hung-mount.sh only";
    QTemporaryDir run;
    QTemporaryDir config;
    ASSERT_TRUE(run.isValid() && config.isValid());
    const QDir from(runDir());
    ASSERT_TRUE(QDir(hung->folder).mkpath(QStringLiteral("SOUND")));
    for (const char* name : {"START.WAV", "FISH.WAV", "GOT.WAV"})
        ASSERT_TRUE(QFile::copy(from.filePath(QStringLiteral("SOUND/") + QLatin1String(name)),
                                hung->folder + QStringLiteral("/SOUND/") + QLatin1String(name)));
    // The program's own folder, with its SOUND folder on the mount.
    ASSERT_TRUE(QFile::copy(from.filePath(QStringLiteral("quillfin")), run.filePath(QStringLiteral("quillfin"))));
    ASSERT_TRUE(QFile::link(hung->mount + QStringLiteral("/SOUND"), run.filePath(QStringLiteral("SOUND"))));

    QuillfinProcess program({run.path(), config.path(), QStringLiteral("dummy"), {}, {}});
    program.start();
    const std::optional<Desktop::WindowId> box = Desktop::waitForWindow(program.pid(), QStringLiteral("Error"), 40000);
    ASSERT_TRUE(box) << "no error box; stderr: " << program.standardError().toStdString();
    const QString err = program.standardError();
    EXPECT_TRUE(
        err.contains(QStringLiteral("Cannot read sound file './SOUND/FISH.WAV': it did not answer within 10 s")))
        << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("GOT.WAV"))) << "a sound after the failed one was tried";
    Desktop::focus(*box);
    Desktop::key(QStringLiteral("Return"));
    ASSERT_TRUE(program.waitForExit(5000)) << "the program goes on after OK";
    EXPECT_TRUE(program.exitedNormally()) << "the program crashed";
    EXPECT_EQ(program.exitCode(), 1);
}

}  // namespace
}  // namespace quillfin::e2e
