// The program's host on a machine without a sound device: what the start-up's box says, and
// Ctrl+M that cannot turn the sound on.
#include "app/AppHost.h"
#include "policy/Settings.h"
#include "services/WaveBytes.h"
#include "store/IniFileStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace quillfin::app::testing {
namespace {

// SDL's ALSA output on a machine with no sound card: its device never opens.
class NoSoundDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With ALSA's device folder present a device might open, and both tests need the opening
        // to fail.
        if (QDir(QStringLiteral("/dev/snd")).exists())
            GTEST_SKIP() << "this machine has a sound card";
        saved_ = qgetenv("SDL_AUDIODRIVER");
        // Set before either test starts the sound; host, a member, has been made by then.
        qputenv("SDL_AUDIODRIVER", "alsa");
        ASSERT_TRUE(folder.isValid());
        const std::string wave = services::test::wav16(std::vector<std::int16_t>(4410, 1000));
        for (const game::Sound sound : {game::Sound::Start, game::Sound::Fish, game::Sound::Got}) {
            const std::string path =
                folder.filePath(QStringLiteral("%1.wav").arg(static_cast<int>(sound))).toStdString();
            // The temporary stream is closed at the end of this statement, so the file is complete
            // when openSound reads it.
            std::ofstream(path, std::ios::binary) << wave;
            // Loading has to succeed without a device, so that what fails later is the device and
            // not a sound file.
            ASSERT_TRUE(host.openSound(sound, path).ok);
        }
    }
    void TearDown() override
    {
        qputenv("SDL_AUDIODRIVER", saved_);
        // The failed start asks the application to end; not this test program.
        QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
    }

    QTemporaryDir folder;
    AppHost host;

private:
    QByteArray saved_;
};

TEST_F(NoSoundDevice, TheStartUpBoxKeepsItsWordsAndNamesTheCauseAndTheWayOut)
{
    QString caption;
    QString text;
    // Queued before finishStartup, which does not return while its box is up: the timer fires
    // inside the box's own event loop, copies the words and accepts the box to let the call go on.
    // If no message box is active, both strings stay empty and the checks below fail.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    host.finishStartup();

    EXPECT_EQ(caption, QStringLiteral("Error"));
    // Blank lines between the two messages are not counted. The size is asserted because both
    // lines are indexed below.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Sound folder is not properly installed. Read instructions then reinstall."));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("No sound device could be opened"))) << text.toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("--mute"))) << text.toStdString();
}

TEST_F(NoSoundDevice, CtrlMStaysMutedSaysSoAndRemembersNothing)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const std::string ini = config.filePath(QStringLiteral("Quillfin.ini")).toStdString();
    store::IniFileStore store(ini);
    policy::Settings settings(store);
    // Settings and host both start out muted, so the toggle below is an attempt to turn the sound
    // on.
    ASSERT_FALSE(settings.setMuted(true));
    host.setMuted(true);
    host.finishStartup();  // muted: the sounds load without a device

    policy::SoundSwitch(host, settings).toggle();

    EXPECT_TRUE(host.muted());
    // A second store reads the file anew, so the check sees what was really written and not what
    // settings holds in memory.
    store::IniFileStore reread(ini);
    EXPECT_TRUE(policy::Settings(reread).muted()) << "Mute=0 stored for a device that cannot open";
    QMessageBox* note = nullptr;
    // The note is not modal, so activeModalWidget would not find it; it is looked for among the
    // visible top-level windows, still open after toggle has returned.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            note = box;
    ASSERT_NE(note, nullptr) << "nothing said";
    EXPECT_FALSE(note->isModal()) << "the game should go on behind the note";
    EXPECT_TRUE(note->text().contains(QStringLiteral("No sound device could be opened"))) << note->text().toStdString();
    note->close();

    // Plays go on in silence.
    host.playSound(game::Sound::Fish, 0);
    // A play must not turn the sound back on by itself.
    EXPECT_TRUE(host.muted());
}

}  // namespace
}  // namespace quillfin::app::testing
