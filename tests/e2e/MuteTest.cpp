// Muted, the program needs no sound device: started with an audio driver that cannot work, it
// comes up and plays, and remembers the choice for the next run. Without it, the same machine
// gets the sound error at start-up.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace quillfin::e2e {
namespace {

using lcd::Element;

const QString kNoAudio = QStringLiteral("no-such-driver");

void startsAndPlaysGameA(const QTemporaryDir& config, const QStringList& arguments, const char* label)
{
    DeviceSession session({runDir(), config.path(), kNoAudio, {}, {}});
    session.process().setArguments(arguments);
    session.start();
    session.play();
    Desktop::key(QStringLiteral("Left"));
    const Screen::Wait gameA = session.screen().waitUntil(
        [](const Shot& s) { return lcdOf().lit(s, Element::Im_GameA) && lcdOf().lit(s, Element::Im_Man2); }, 5000,
        QStringLiteral("muted-") + QLatin1String(label));
    EXPECT_TRUE(gameA) << label << ": game A does not start: " << lcdOf().describe(gameA.last).toStdString()
                       << "\nstderr: " << session.process().standardError().toStdString();
    EXPECT_TRUE(Desktop::windows(session.process().pid(), QStringLiteral("Error")).isEmpty()) << label;
    EXPECT_TRUE(session.process().running()) << label;
    session.process().stop();
}

TEST(Mute, StartsAndPlaysWithoutAnAudioDeviceAndIsRemembered)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());

    startsAndPlaysGameA(config, {QStringLiteral("--mute")}, "--mute");
    QFile store(storeFile(config));
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_TRUE(store.readAll().contains("Mute=1"));
    store.close();

    // The next run, without the option, is still silent and still needs no device.
    startsAndPlaysGameA(config, {}, "remembered");

    // Sound on again: the same machine cannot open its sounds and says so.
    ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    store.write("[General]\nMute=0\n");
    store.close();
    QuillfinProcess unmuted({runDir(), config.path(), kNoAudio, {}, {}});
    unmuted.start();
    EXPECT_TRUE(Desktop::waitForWindow(unmuted.pid(), QStringLiteral("Error"), 15000))
        << "no error box without a sound device and with sound on";
    unmuted.stop();
}

}  // namespace
}  // namespace quillfin::e2e

namespace quillfin::e2e {
namespace {

// Ctrl+M where no sound device opens: the note that says so comes up with the keyboard, so that
// Return closes it, wherever the pointer is.
TEST(Mute, TheNoDeviceNoteTakesTheKeyboard)
{
    if (Desktop::kind() != Desktop::Kind::Bare)
        GTEST_SKIP() << "where a window manager gives new windows the keyboard, it does this itself";
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session({runDir(), config.path(), kNoAudio, {}, {}});
    session.process().setArguments({QStringLiteral("--mute")});
    session.start();
    session.play();
    const QSize screen = Desktop::screenSize();
    Desktop::mouseMove(QPoint(screen.width() - 1, screen.height() - 1));
    Desktop::key(QStringLiteral("ctrl+m"));
    const std::optional<Desktop::WindowId> note =
        Desktop::waitForWindow(session.process().pid(), QStringLiteral("Sound"), 5000);
    ASSERT_TRUE(note) << "no note";
    Desktop::key(QStringLiteral("Return"));
    const QDeadlineTimer deadline(5000);
    while (!Desktop::windows(session.process().pid(), QStringLiteral("Sound")).isEmpty() && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(Desktop::windows(session.process().pid(), QStringLiteral("Sound")).isEmpty())
        << "Return did not reach the note";
    session.process().stop();
}

}  // namespace
}  // namespace quillfin::e2e
