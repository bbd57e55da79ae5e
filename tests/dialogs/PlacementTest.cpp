// The dialogs' centring is the face's rule (its cases are in the face's tests); what the dialogs
// add is the passage of Qt's sizes and points through it, each axis to its own.
#include "dialogs/Placement.h"

#include <gtest/gtest.h>

using quillfin::dialogs::centredOrigin;

namespace {

// Cases whose two axes differ, so that a width taken for a height, or x for y, shows.
TEST(DialogPlacement, QtSizesAndPointsGoThroughAxisByAxis)
{
    EXPECT_EQ(centredOrigin({1024, 768}, {269, 293}), QPoint(377, 237));
    EXPECT_EQ(centredOrigin({600, 480}, {611, 319}), QPoint(0, 80)) << "only x pinned";
    EXPECT_EQ(centredOrigin({700, 300}, {611, 319}), QPoint(44, 0)) << "only y pinned";
}

}  // namespace
