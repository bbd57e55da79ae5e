// The zoom the device is shown at in the room a screen gives it, and the pictures' zoom.
#include "face/RoomZoom.h"

#include <gtest/gtest.h>

namespace quillfin::face {
namespace {

TEST(RoomZoom, TheZoomShownAndThePicturesDrawnForRoomsOfScreenPixels)
{
    const struct {
        const char* what;
        RoomZoom::Room room;
        double shown;
        int pictures;
    } cases[] = {
        {"a 1280 x 720 desktop window", {1280, 720}, 2, 2},
        {"a 4K screen: larger than the largest pictures", {3840, 2160}, 6, Placement::kMaxZoom},
        {"a phone held sideways, 915 x 412 at 2.625", {915 * 2.625, 412 * 2.625}, 3, 3},
        {"a 360 px phone upright at 4: two fills most of it", {360 * 4, 740 * 4}, 2, 2},
        {"a 412 px phone upright at 2.625: fills its width on whole pixels",
         {412 * 2.625, 839 * 2.625},
         1081.0 / 611,
         2},
        {"a 390 px phone upright at 3", {390 * 3, 844 * 3}, 1170.0 / 611, 2},
        {"just over one: the whole zoom fills most of it", {800, 1000}, 1, 1},
        {"a third over one: filled on whole pixels, drawn from the 1x pictures", {850, 1000}, 850.0 / 611, 1},
        {"between two and three, nearer three: drawn from the larger pictures", {1650, 1000}, 1650.0 / 611, 3},
        {"smaller than the device itself", {360, 640}, 360.0 / 611, 1},
        {"no room at all", {0, 0}, 1.0 / 611, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double shown = RoomZoom::shown(c.room);
        EXPECT_DOUBLE_EQ(shown, c.shown);
        EXPECT_EQ(RoomZoom::pictures(shown), c.pictures);
    }
}

// What a page picks its first pictures by, before the rule itself has loaded.
TEST(RoomZoom, TheLeastRoomForEachPictureZoomIsWhereTheRuleTakesIt)
{
    const struct {
        int zoom;
        double width;
        double height;
    } cases[] = {
        {2, 917, 917.0 * 319 / 611},        // 917 whole pixels of width round to 2
        {3, 611 * 8.0 / 3, 319 * 8.0 / 3},  // beyond where the whole zoom 2 fills three quarters
        {4, 611 * 4.0, 319 * 4.0},          // the whole zoom 4 itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        const RoomZoom::Room least = RoomZoom::leastRoomFor(c.zoom);
        EXPECT_NEAR(least.width, c.width, 1e-6);
        EXPECT_NEAR(least.height, c.height, 1e-6);
        EXPECT_EQ(RoomZoom::pictures(RoomZoom::shown(least)), c.zoom);
        EXPECT_EQ(RoomZoom::pictures(RoomZoom::shown({least.width - 0.01, least.height + 100})), c.zoom - 1);
        EXPECT_EQ(RoomZoom::pictures(RoomZoom::shown({least.width + 100, least.height - 0.01})), c.zoom - 1);
    }
}

}  // namespace
}  // namespace quillfin::face
