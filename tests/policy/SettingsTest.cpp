// The program's preferences beside the best scores, in the same per-user file.
#include "policy/Settings.h"
#include "store/IniFileStore.h"

#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quillfin::policy {
namespace {

using store::IniFileStore;

// One start of the program: its own store object on the file, and its preferences in it.
struct StartOf {
    // Both members are initialised before this body runs, so settings is bound to file before
    // Create is called. The tests let one object live for a single expression or block, which
    // stands for one run.
    explicit StartOf(const std::string& ini) : file(ini) { file.Create("Software\\Brenlow\\Quillfin"); }
    IniFileStore file;
    Settings settings{file};
};

// One preference as the tests see it: its value in the file, read and written as an int.
struct Preference {
    const char* name;
    const char* key;
    int unset;
    std::vector<int> values;           // stored one after another, each read back by the next run
    std::vector<const char*> damaged;  // texts in the file that read as the default
    // Switches are mapped to 0 and 1 so that one test body can compare switches and numbers alike.
    std::function<int(const Settings&)> read;
    // No value means the write succeeded; otherwise the string says what went wrong.
    std::function<std::optional<std::string>(Settings&, int)> write;
};

const Preference kPreferences[] = {
    {"Mute",
     Settings::kMute,
     0,
     {1, 0, 1},
     {"", "yes", "1x"},
     [](const Settings& s) { return s.muted() ? 1 : 0; },
     [](Settings& s, int v) { return s.setMuted(v != 0); }},
    {"Zoom",
     Settings::kZoom,
     1,
     {2, 3, 4, 1},
     {"0", "5", "-3", "2x", "", "big"},
     [](const Settings& s) { return s.zoom(); },
     [](Settings& s, int v) { return s.setZoom(v); }},
    {"Volume",
     Settings::kVolume,
     Settings::kMaxVolume,
     {0, 2, 1, 3, 4},
     {"5", "-1", "", "loud", "2.5"},
     [](const Settings& s) { return s.volume(); },
     [](Settings& s, int v) { return s.setVolume(v); }},
    {"FullScreen",
     Settings::kFullScreen,
     0,
     {1, 0, 1},
     {"", "on", "1.0"},
     [](const Settings& s) { return s.fullScreen() ? 1 : 0; },
     [](Settings& s, int v) { return s.setFullScreen(v != 0); }},
};

class SettingsTest : public ::testing::TestWithParam<Preference> {
protected:
    TempDir dir;
    std::string ini = dir.file("Brenlow/Quillfin.ini");

    // Replaces the whole file, so text is its only content. An output stream creates no folders:
    // Brenlow must exist already, and the caller runs Create on a store first.
    void writeFile(const std::string& text)
    {
        std::ofstream f(ini, std::ios::binary | std::ios::trunc);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(f.is_open());
        f << text;
    }
};

TEST_P(SettingsTest, IsTheDefaultUntilSetAndIsReadBackByTheNextRun)
{
    const Preference& p = GetParam();
    EXPECT_EQ(p.read(StartOf(ini).settings), p.unset);
    // The order matters: Zoom goes 2, 3, 4, 1, so its default of 1 has to replace a stored 4 and
    // cannot pass merely because nothing was written.
    for (const int value : p.values) {
        {
            // The block ends this run before the check, so the value must come from the file and
            // not from an object still in memory.
            StartOf run(ini);
            ASSERT_FALSE(p.write(run.settings, value).has_value());
        }
        EXPECT_EQ(p.read(StartOf(ini).settings), value) << "a new run reads what the last one stored";
    }
}

TEST_P(SettingsTest, DamagedValueMeansTheDefault)
{
    const Preference& p = GetParam();
    IniFileStore store(ini);
    store.Create("Software\\Brenlow\\Quillfin");
    for (const char* text : p.damaged) {
        // For Zoom, the text 2x must read as 1: a leading digit is not to be taken as the value.
        writeFile(std::string(p.key) + "=" + text + "\n");
        EXPECT_EQ(p.read(StartOf(ini).settings), p.unset) << "'" << text << "'";
    }
}

// These names end up in the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Preferences, SettingsTest, ::testing::ValuesIn(kPreferences),
                         [](const ::testing::TestParamInfo<Preference>& info) { return info.param.name; });

TEST(Settings, EachIsAValueOfItsOwnBesideTheBestScores)
{
    TempDir dir;
    const std::string ini = dir.file("Brenlow/Quillfin.ini");
    IniFileStore store(ini);
    store.Create("Software\\Brenlow\\Quillfin");
    ASSERT_FALSE(store.WriteInteger({}, "HiScoreA", 42).has_value());
    ASSERT_FALSE(StartOf(ini).settings.setMuted(true).has_value());
    ASSERT_FALSE(StartOf(ini).settings.setZoom(3).has_value());
    // This store was opened before other objects wrote the two preferences. Its write must keep
    // them; writing back an older copy of the file would fail the checks below.
    ASSERT_FALSE(store.WriteInteger({}, "HiScoreB", 7).has_value());
    // Written as HiScoreA and read as HiscoreA, so the lookup must ignore case. The fallback 0
    // differs from 42, so a missing key cannot pass.
    EXPECT_EQ(store.ReadInteger({}, "HiscoreA", 0), 42);
    EXPECT_EQ(store.ReadInteger({}, "HiscoreB", 0), 7);
    EXPECT_EQ(store.ReadInteger({}, "Mute", 0), 1);
    EXPECT_EQ(store.ReadInteger({}, "Zoom", 0), 3);

    ASSERT_FALSE(StartOf(ini).settings.setMuted(false).has_value());
    EXPECT_EQ(StartOf(ini).settings.zoom(), 3) << "mute and zoom are stored apart";
    ASSERT_FALSE(StartOf(ini).settings.setMuted(true).has_value());
    ASSERT_FALSE(StartOf(ini).settings.setZoom(1).has_value());
    EXPECT_TRUE(StartOf(ini).settings.muted()) << "mute and zoom are stored apart";
    EXPECT_EQ(store.ReadInteger({}, "HiscoreA", 0), 42);
    EXPECT_EQ(store.ReadInteger({}, "HiscoreB", 0), 7);
}

TEST(Settings, ZoomOutOfRangeIsNotStored)
{
    TempDir dir;
    const std::string ini = dir.file("Brenlow/Quillfin.ini");
    ASSERT_FALSE(StartOf(ini).settings.setZoom(2).has_value());
    for (const int zoom : {0, 5, -1}) {
        const auto error = StartOf(ini).settings.setZoom(zoom);
        // An ASSERT, because the next line dereferences error.
        ASSERT_TRUE(error.has_value()) << zoom;
        EXPECT_NE(error->find(std::to_string(zoom)), std::string::npos) << *error;
        EXPECT_EQ(StartOf(ini).settings.zoom(), 2) << "the stored zoom stays";
    }
}

}  // namespace
}  // namespace quillfin::policy
