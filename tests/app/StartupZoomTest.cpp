// The zoom the program starts at: the largest whole zoom at which the device window and the
// splash fit the screen's available area, never stored when lowered.
#include "app/Startup.h"
#include "policy/Settings.h"
#include "store/IniFileStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillfin::app::testing {
namespace {

TEST(StartupZoom, TheStartUpLowersTheZoomToTheLargestThatFitsAndRemembersTheChoiceNotTheLowering)
{
    // stored is in the settings before the call, shown is the zoom returned, and storedAfter is
    // what the file holds afterwards. A requested zoom replaces the stored one even when the
    // screen forces a lower one: --zoom 3 over a stored 1 shows 1 and leaves 3. In the tall narrow
    // case the width decides, as zoom 4 already fits a height of 1440. The last case shows that 1
    // is the floor, even where it doesn't fit.
    const struct {
        const char* what;
        std::optional<int> requested;
        int stored;
        QRect area;
        int shown;
        int storedAfter;
    } cases[] = {
        {"remembered 4 on 1024x768", std::nullopt, 4, {0, 0, 1024, 768}, 1, 4},
        {"remembered 3 on a 1366x768 laptop with a panel", std::nullopt, 3, {0, 0, 1366, 740}, 2, 3},
        {"remembered 4 on 2560x1440", std::nullopt, 4, {0, 0, 2560, 1440}, 4, 4},
        {"--zoom 3 on 1024x768", 3, 1, {0, 0, 1024, 768}, 1, 3},
        {"--zoom 2 on 1366x768", 2, 4, {0, 0, 1366, 768}, 2, 2},
        {"a tall narrow screen", std::nullopt, 4, {0, 0, 1300, 2000}, 2, 4},
        {"smaller than the device itself", std::nullopt, 2, {0, 0, 600, 300}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps one case's stored zoom from reaching the next.
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        const std::string ini = config.filePath(QStringLiteral("Quillfin.ini")).toStdString();
        store::IniFileStore store(ini);
        policy::Settings settings(store);
        ASSERT_FALSE(settings.setZoom(c.stored));
        EXPECT_EQ(Startup::chooseZoom(c.requested, settings, c.area), c.shown);
        // Read through a second store on the same path, so the check doesn't depend on what the
        // first one holds in memory.
        store::IniFileStore reread(ini);
        EXPECT_EQ(policy::Settings(reread).zoom(), c.storedAfter);
    }
}

}  // namespace
}  // namespace quillfin::app::testing
