// The program's preferences beside the best scores, in the same per-user file.
#include "services/Settings.h"
#include "store/IniFileStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillfin::services {
namespace {

using store::IniFileStore;

// One start of the program: its own store object on the file, and its preferences in it.
struct StartOf {
    // The body runs after both members are built, so settings already holds the store when Create
    // is called. Used as a temporary, the whole start lasts until the end of its statement.
    explicit StartOf(const std::string& ini) : file(ini) { file.Create("Software\\Brenlow\\Quillfin"); }
    IniFileStore file;
    // Must stay below file: members are built in declaration order, and this initializer passes
    // file on.
    Settings settings{file};
};

class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Needs dir to be built first. Each test gets a new fixture and so begins without an INI file.
    std::string ini = dir.filePath("Brenlow/Quillfin.ini").toStdString();
};

TEST_F(SettingsTest, MuteIsOffUntilSetAndIsReadBackByTheNextRun)
{
    EXPECT_FALSE(StartOf(ini).settings.muted());
    {
        // The block ends this start before the next one reads, so the value can only come from the
        // file.
        StartOf first(ini);
        ASSERT_FALSE(first.settings.setMuted(true).has_value());
    }
    EXPECT_TRUE(StartOf(ini).settings.muted()) << "a new run reads what the last one stored";
    ASSERT_FALSE(StartOf(ini).settings.setMuted(false).has_value());
    EXPECT_FALSE(StartOf(ini).settings.muted());
}

TEST_F(SettingsTest, MuteIsAValueOfItsOwnNextToTheBestScores)
{
    // This store stays alive while other store objects write the same file. Its later write of
    // HiScoreB must keep the Mute line that another object added in between.
    IniFileStore store(ini);
    store.Create("Software\\Brenlow\\Quillfin");
    ASSERT_FALSE(store.WriteInteger({}, "HiScoreA", 42).has_value());
    ASSERT_FALSE(StartOf(ini).settings.setMuted(true).has_value());
    ASSERT_FALSE(store.WriteInteger({}, "HiScoreB", 7).has_value());
    // Written as HiScoreA, read as HiscoreA: the lookup must ignore case.
    EXPECT_EQ(store.ReadInteger({}, "HiscoreA", 0), 42);
    EXPECT_EQ(store.ReadInteger({}, "HiscoreB", 0), 7);
    // The fallback is 0, so a 1 proves that the key exists and that true is stored as 1.
    EXPECT_EQ(store.ReadInteger({}, "Mute", 0), 1);
    EXPECT_TRUE(StartOf(ini).settings.muted());
}

TEST_F(SettingsTest, DamagedValueMeansSoundOn)
{
    IniFileStore store(ini);
    // QFile creates no missing folders, so the Brenlow folder has to exist before the raw writes
    // below.
    store.Create("Software\\Brenlow\\Quillfin");
    // With "1x" a parser that stops at the first non-digit would wrongly report mute as on.
    for (const char* text : {"", "yes", "1x"}) {
        QFile f(QString::fromStdString(ini));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("Mute=") + text + "\n");
        f.close();
        EXPECT_FALSE(StartOf(ini).settings.muted()) << "'" << text << "'";
    }
}

TEST_F(SettingsTest, ZoomIsOneUntilSetAndIsReadBackByTheNextRun)
{
    EXPECT_EQ(StartOf(ini).settings.zoom(), 1);
    // Ending on 1 shows that going back to the default is stored as well; otherwise the 4 would
    // still be read.
    for (const int zoom : {2, 3, 4, 1}) {
        ASSERT_FALSE(StartOf(ini).settings.setZoom(zoom).has_value());
        EXPECT_EQ(StartOf(ini).settings.zoom(), zoom) << "a new run reads what the last one stored";
    }
}

TEST_F(SettingsTest, ZoomIsAValueOfItsOwnBesideMuteAndTheBestScores)
{
    IniFileStore store(ini);
    store.Create("Software\\Brenlow\\Quillfin");
    ASSERT_FALSE(store.WriteInteger({}, "HiScoreA", 42).has_value());
    ASSERT_FALSE(StartOf(ini).settings.setMuted(true).has_value());
    ASSERT_FALSE(StartOf(ini).settings.setZoom(3).has_value());
    EXPECT_EQ(store.ReadInteger({}, "Zoom", 0), 3);
    EXPECT_EQ(store.ReadInteger({}, "HiscoreA", 0), 42);
    EXPECT_TRUE(StartOf(ini).settings.muted());
    ASSERT_FALSE(StartOf(ini).settings.setMuted(false).has_value());
    EXPECT_EQ(StartOf(ini).settings.zoom(), 3) << "mute and zoom are stored apart";
}

TEST_F(SettingsTest, ZoomOutOfRangeIsNeitherStoredNorRead)
{
    // Starting from 2 tells a refused zoom apart from both a stored one and a reset to the default
    // 1.
    ASSERT_FALSE(StartOf(ini).settings.setZoom(2).has_value());
    for (const int zoom : {0, 5, -1}) {
        const auto error = StartOf(ini).settings.setZoom(zoom);
        ASSERT_TRUE(error.has_value()) << zoom;
        EXPECT_NE(error->find(std::to_string(zoom)), std::string::npos) << *error;
        EXPECT_EQ(StartOf(ini).settings.zoom(), 2) << "the stored zoom stays";
    }
    IniFileStore store(ini);
    store.Create("Software\\Brenlow\\Quillfin");
    // Unlike a refused setZoom, a bad value already in the file falls back to 1; "2x" must not
    // pass as 2.
    for (const char* text : {"0", "5", "-3", "2x", "", "big"}) {
        QFile f(QString::fromStdString(ini));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("Zoom=") + text + "\n");
        f.close();
        EXPECT_EQ(StartOf(ini).settings.zoom(), 1) << "'" << text << "'";
    }
}

}  // namespace
}  // namespace quillfin::services
