// The dialogs' layout as data: each control inside its window at every zoom, none overlapping
// another but where one is drawn over the other (the photograph's bevel), and the page's style
// built from the same boxes.
#include "policy/DialogLayout.h"

#include "face/Placement.h"

#include <gtest/gtest.h>

#include <string>

namespace quillfin::policy {
namespace {

using Box = DialogLayout::Box;
using Window = DialogLayout::Window;

// Takes the boxes of DialogLayout and checks them as plain rectangles: the first test asks for
// each by name at every zoom and measures it against its window, the second compares them in pairs
// at their own size. clientOf gives the window's unscaled client size, so the caller multiplies it
// by the zoom; a window other than SplashForm gets the About size.
face::Size clientOf(Window w)
{
    return w == Window::SplashForm ? face::Placement::kSplashClient : face::Placement::kAboutClient;
}

// The comparisons are strict, so boxes that only touch do not overlap: one at left 0 with width 10
// and one at left 10 fail on 10 < 10.
bool overlap(const Box& a, const Box& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
           && b.top < a.top + a.height;
}

TEST(DialogLayout, EveryControlLiesInItsWindowAtEveryZoom)
{
    for (int zoom = face::Placement::kMinZoom; zoom <= face::Placement::kMaxZoom; ++zoom) {
        for (const Box& own : DialogLayout::boxes()) {
            SCOPED_TRACE(std::string(own.name) + " at zoom " + std::to_string(zoom));
            const std::optional<Box> b = DialogLayout::box(own.name, zoom);
            ASSERT_TRUE(b);
            const face::Size client = clientOf(b->window);
            EXPECT_EQ(b->left, own.left * zoom);
            EXPECT_EQ(b->height, own.height * zoom);
            EXPECT_GE(b->left, 0);
            EXPECT_GE(b->top, 0);
            EXPECT_LE(b->left + b->width, client.width * zoom);
            EXPECT_LE(b->top + b->height, client.height * zoom);
        }
    }
    // A zoom above the range is brought down to the maximum rather than refused.
    EXPECT_EQ(DialogLayout::box("La_Title", 99)->width, 249 * face::Placement::kMaxZoom) << "clamped";
    EXPECT_FALSE(DialogLayout::box("La_Nothing"));
}

TEST(DialogLayout, NoTwoControlsOverlapButTheBevelOverItsPhotograph)
{
    const auto boxes = DialogLayout::boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            // The exemption holds in this order only, so Im_Foto must come before Bevel_Foto in
            // boxes().
            if (a.window != b.window || (a.name == "Im_Foto" && b.name == "Bevel_Foto"))
                continue;
            EXPECT_FALSE(overlap(a, b)) << a.name << " and " << b.name;
        }
    }
}

}  // namespace
}  // namespace quillfin::policy
