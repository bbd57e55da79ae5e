// Where a finger reaches each key: areas of a least size around the pictures, on the face,
// clear of the other keys and of each other.
#include "face/TouchAreas.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace quillfin::face {
namespace {

using lcd::Element;
using lcd::Rect;

std::string show(const Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x"
           + std::to_string(r.height);
}

bool inside(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right() <= outer.right()
           && inner.bottom() <= outer.bottom();
}

// What every placement must give: each area holds its picture, lies in bounds, meets no other
// picture and no other area, and is at least `least` each way.
void expectSound(const std::vector<Rect>& pictures, const std::vector<Rect>& areas, const Rect& bounds, int least)
{
    ASSERT_EQ(areas.size(), pictures.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        SCOPED_TRACE("area " + std::to_string(i) + " at " + show(areas[i]));
        EXPECT_TRUE(inside(pictures[i], areas[i])) << "does not hold its picture " << show(pictures[i]);
        EXPECT_TRUE(inside(areas[i], bounds));
        EXPECT_GE(areas[i].width, least);
        EXPECT_GE(areas[i].height, least);
        for (std::size_t j = 0; j < areas.size(); ++j) {
            if (j == i)
                continue;
            EXPECT_FALSE(areas[i].intersects(pictures[j])) << "covers picture " << show(pictures[j]);
            EXPECT_FALSE(areas[i].intersects(areas[j])) << "meets area " << show(areas[j]);
        }
    }
}

TEST(TouchAreas, TheDeviceKeysAtTheSizesPhonesAskFor)
{
    const Rect face = lcd::rectOf(Element::Im_Base);
    // Least sizes in device pixels: 44 CSS px on a 1280 px wide desktop, on phones held
    // sideways and upright, and on a screen narrower than any phone; the keys in catalogue
    // order (TIME, ACL, GAME A, GAME B).
    const struct {
        double least;
        int expectedLeast;
        std::array<Rect, 4> areas;
    } cases[] = {
        {1, 1, {Rect{53, 74, 61, 24}, {82, 180, 11, 11}, {55, 222, 61, 24}, {497, 223, 59, 24}}},
        {20, 20, {Rect{53, 74, 61, 24}, {78, 176, 20, 20}, {55, 222, 61, 24}, {497, 223, 59, 24}}},
        {44, 44, {Rect{53, 64, 61, 44}, {66, 164, 44, 44}, {55, 212, 61, 44}, {497, 213, 59, 44}}},
        {74.7, 75, {Rect{46, 49, 75, 75}, {50, 147, 75, 75}, {48, 222, 75, 75}, {489, 198, 75, 75}}},
        {100, 100, {Rect{34, 19, 100, 100}, {38, 119, 100, 100}, {36, 219, 100, 100}, {477, 185, 100, 100}}},
        // No room for three such areas one above the other: they share the height.
        {150, 106, {Rect{9, 1, 150, 106}, {13, 107, 150, 106}, {11, 213, 150, 106}, {452, 182, 150, 106}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("least " + std::to_string(c.least));
        const std::vector<TouchAreas::Area> got = TouchAreas::ofDevice(c.least);
        ASSERT_EQ(got.size(), 4u);
        const std::array keys{Element::Puls_Time, Element::Puls_ACL, Element::Puls_Left, Element::Puls_Right};
        std::vector<Rect> pictures;
        std::vector<Rect> areas;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].key, keys[i]);
            EXPECT_EQ(got[i].rect, c.areas[i]) << show(got[i].rect) << " for " << show(c.areas[i]);
            pictures.push_back(lcd::rectOf(got[i].key));
            areas.push_back(got[i].rect);
        }
        expectSound(pictures, areas, face, c.expectedLeast);
    }
}

TEST(TouchAreas, AreasAroundLoneAndCrowdedPictures)
{
    const Rect bounds{0, 0, 100, 100};
    const struct {
        const char* what;
        std::vector<Rect> pictures;
        double least;
        int expectedLeast;
        std::vector<Rect> areas;
    } cases[] = {
        {"alone: centred on its picture", {{45, 45, 10, 10}}, 30, 30, {{35, 35, 30, 30}}},
        {"at the corner: moved in", {{0, 0, 10, 10}}, 30, 30, {{0, 0, 30, 30}}},
        {"a fraction rounds up", {{45, 45, 10, 10}}, 29.2, 30, {{35, 35, 30, 30}}},
        {"a picture larger than the least keeps its size", {{20, 40, 60, 10}}, 30, 30, {{20, 30, 60, 30}}},
        {"side by side, too close: they share the room between",
         {{40, 40, 10, 10}, {60, 40, 10, 10}},
         60,
         50,
         {{0, 15, 50, 60}, {50, 15, 50, 60}}},
        {"one above the other, room enough",
         {{10, 10, 10, 10}, {10, 80, 10, 10}},
         40,
         40,
         {{0, 0, 40, 40}, {0, 60, 40, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rect> got = TouchAreas::place(c.pictures, bounds, c.least);
        ASSERT_EQ(got.size(), c.areas.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.areas[i]) << show(got[i]);
        expectSound(c.pictures, got, bounds, c.expectedLeast);
    }
}

TEST(TouchAreas, AFingerIsOnTheKeyWhoseAreaHoldsIt)
{
    const std::vector<TouchAreas::Area> areas = TouchAreas::ofDevice(44);
    const struct {
        int x;
        int y;
        std::optional<Element> key;
    } cases[] = {
        {66, 164, Element::Puls_ACL},     // the ACL area's top left corner, off its picture
        {109, 207, Element::Puls_ACL},    // its bottom right
        {110, 207, std::nullopt},         // one pixel beyond
        {87, 185, Element::Puls_ACL},     // on the picture
        {84, 212, Element::Puls_Left},    // just below the ACL area
        {555, 256, Element::Puls_Right},  // the GAME B area's bottom right
        {300, 150, std::nullopt},         // the LCD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(TouchAreas::keyAt(areas, c.x, c.y), c.key);
    }
}

}  // namespace
}  // namespace quillfin::face
