/*
 * Checks centredOrigin against a table of screen and window sizes. Each axis is worked out by
 * itself: half the room left over, rounded down, and 0 where the window is larger than the screen.
 */
#include "dialogs/Placement.h"

#include <gtest/gtest.h>

#include <ostream>

using quillfin::dialogs::centredOrigin;

namespace {

struct PlacementCase {
    QSize screen;
    QSize window;
    QPoint expected;
};

// GoogleTest finds this by argument type and uses it to print a case, for example
// 611x319_on_1024x768, instead of raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.window.width() << "x" << c.window.height() << "_on_" << c.screen.width() << "x" << c.screen.height();
}

class CentredOrigin : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CentredOrigin, HalfTheSpareRoomRoundedDownNeverNegative)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(centredOrigin(c.screen, c.window), c.expected);
}

// On the first screen (1024 - 611) / 2 is 206.5, giving 206, and (768 - 319) / 2 is 224.5, giving
// 224.
INSTANTIATE_TEST_SUITE_P(DeviceAndSplash, CentredOrigin,
                         ::testing::Values(
                             // The device window on the usual screens.
                             PlacementCase{{1024, 768}, {611, 319}, {206, 224}},
                             PlacementCase{{800, 600}, {611, 319}, {94, 140}},
                             PlacementCase{{1025, 769}, {611, 319}, {207, 225}},
                             // Narrower or lower than the window: pinned to the screen's edge.
                             PlacementCase{{600, 480}, {611, 319}, {0, 80}},
                             PlacementCase{{610, 300}, {611, 319}, {0, 0}},
                             PlacementCase{{611, 319}, {611, 319}, {0, 0}},
                             // The splash window.
                             PlacementCase{{1024, 768}, {269, 293}, {377, 237}}));

}  // namespace
