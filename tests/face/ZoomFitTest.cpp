// Which whole zooms fit an area, and where a window goes when its zoom changes.
#include "face/ZoomFit.h"

#include <gtest/gtest.h>

#include <array>

namespace quillfin::face {
namespace {

TEST(ZoomFit, TheLargestOfferedZoomAtWhichEveryWindowFits)
{
    // The first size is multiplied by the zoom, the second is added once, so at 2 the device needs
    // 1222 x 638.
    const ZoomFit::Window device{{611, 319}, {}};
    // A title bar that does not grow with the zoom.
    const ZoomFit::Window withTitle{{300, 320}, {0, 80}};
    // The tighter side decides: 1300 / 611 allows 2 although 2000 / 319 would allow 6. Where not
    // even the smallest zoom fits, the answer is still kMinZoom.
    const struct {
        const char* what;
        Size area;
        int fitting;
    } cases[] = {
        {"room for the largest", {2560, 1440}, Placement::kMaxZoom},
        {"exactly the size at 2", {1222, 638}, 2},
        {"a pixel short of 2", {1221, 638}, 1},
        {"narrow and tall", {1300, 2000}, 2},
        {"smaller than the device itself", {600, 300}, Placement::kMinZoom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ZoomFit::largestFitting(c.area, {device}), c.fitting);
    }
    // Every window must fit: here the one with a title bar is the tighter.
    EXPECT_EQ(ZoomFit::largestFitting({1300, 700}, {device}), 2);
    // At 2 the titled window needs 2 x 320 + 80 = 720 of height, more than 700; at 1 it needs 400.
    EXPECT_EQ(ZoomFit::largestFitting({1300, 700}, {device, withTitle}), 1);
}

TEST(ZoomFit, AStartLowersAZoomThatWouldNotFitAndNeverRaisesOne)
{
    // The wish is brought into range and held to what the area allows: on 1366 x 728 both sides
    // allow 2, so 4 becomes 2, while a wish of 2 stays 2 on a larger screen.
    const struct {
        const char* what;
        int wanted;
        Size area;
        int shown;
    } cases[] = {
        {"4 on 1024 x 768", 4, {1024, 768}, 1},
        {"4 on a laptop's 1366 x 728 work area", 4, {1366, 728}, 2},
        {"3 where 3 fits", 3, {1920, 1040}, 3},
        {"2 on a large screen stays 2", 2, {3840, 2100}, 2},
        {"a damaged wish is brought into range", 9, {3840, 2100}, Placement::kMaxZoom},
        {"nothing below the smallest", 0, {3840, 2100}, Placement::kMinZoom},
        {"a screen smaller than the device", 3, {600, 300}, Placement::kMinZoom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ZoomFit::atStart(c.wanted, c.area), c.shown);
    }
    EXPECT_EQ(ZoomFit::deviceLimit({1221, 638}), 1);
    EXPECT_EQ(ZoomFit::deviceLimit({1222, 638}), 2);
}

TEST(ZoomFit, AResizedWindowKeepsItsCentreAndStaysOnTheArea)
{
    const ZoomFit::Rect area{0, 0, 1366, 768};
    // Keeping the centre moves x by half the change in size: 378 + (611 - 1222) / 2 = 72.5,
    // rounded down to 72. Going back gives 377, not 378. Near the right edge x is held to 1366 -
    // 1222 = 144; when the window is larger than the area, the top left corner wins and x is 0.
    const struct {
        const char* what;
        ZoomFit::Rect before;
        Size size;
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
        EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}),
                  (std::array{c.after.x, c.after.y, c.after.width, c.after.height}));
    }
}

}  // namespace
}  // namespace quillfin::face
