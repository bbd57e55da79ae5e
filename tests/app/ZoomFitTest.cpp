// The zoom that fits a screen: the largest whole zoom at which the device window and the splash
// fit its available area, the start-up's choice (never stored when lowered), and where a window
// goes when its zoom changes.
#include "app/ZoomFit.h"
#include "app/Startup.h"
#include "services/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace quillfin::app::testing {
namespace {

TEST(ZoomFit, TheStartUpLowersTheZoomToTheLargestThatFitsAndRemembersTheChoiceNotTheLowering)
{
    // shown and storedAfter differ wherever the zoom was lowered. A tall screen does not help: at
    // 1300x2000 zoom 3 would need a width of 1833, so 4 drops to 2 while 4 stays stored.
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
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        const std::string ini = config.filePath(QStringLiteral("Quillfin.ini")).toStdString();
        services::Settings settings(ini);
        ASSERT_FALSE(settings.setZoom(c.stored));
        EXPECT_EQ(Startup::chooseZoom(c.requested, settings, c.area), c.shown);
        // New Settings on the same path show what reached the file, not what the first object
        // remembers.
        EXPECT_EQ(services::Settings(ini).zoom(), c.storedAfter);
    }
}

TEST(ZoomFit, AResizedWindowKeepsItsCentreAndStaysOnTheArea)
{
    const ZoomFit::Rect area{0, 0, 1366, 768};
    // Half the size difference is added to the position and rounded down: 378 + (611 - 1222) / 2
    // is 72.5, giving 72. Going back, 72 + 305.5 gives 377, so a round trip may shift a window by
    // one pixel. The result is then held on the area: near the corner x would be 394, but 1366 -
    // 1222 allows 144 at most. When the window is larger than the area, the top left edge wins and
    // x is 0.
    const struct {
        const char* what;
        ZoomFit::Rect before;
        ZoomFit::Size size;
        ZoomFit::Rect after;
    } cases[] = {
        {"room all round", {378, 225, 611, 319}, {1222, 638}, {72, 65, 1222, 638}},
        {"near the bottom right corner", {700, 440, 611, 319}, {1222, 638}, {144, 130, 1222, 638}},
        {"partly off the top left", {-100, -50, 611, 319}, {1222, 638}, {0, 0, 1222, 638}},
        {"smaller again", {72, 65, 1222, 638}, {611, 319}, {377, 224, 611, 319}},
        {"larger than the area: its top left on it", {0, 0, 611, 319}, {1833, 957}, {0, 0, 1833, 957}},
        {"on a second screen's area", {1500, 100, 611, 319}, {611, 319}, {755, 100, 611, 319}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ZoomFit::Rect got = ZoomFit::keepCentreOn(c.before, c.size, area);
        // Arrays bring their own comparison of all four numbers. The extra parentheses are needed
        // because the macro would otherwise split its arguments at the commas inside the braces.
        EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}),
                  (std::array{c.after.x, c.after.y, c.after.width, c.after.height}));
    }
}

}  // namespace
}  // namespace quillfin::app::testing
