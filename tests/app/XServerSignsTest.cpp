// An XWayland server is told from a plain X server by its own signs, whatever the session's
// environment says.
#include "app/XServerSigns.h"

#include <gtest/gtest.h>

namespace quillfin::app::testing {
namespace {

TEST(XServerSigns, XWaylandIsKnownByItsExtensionOrItsOutputNames)
{
    const struct {
        const char* what;
        XServerSigns signs;
        bool xwayland;
    } cases[] = {
        {"the XWAYLAND extension", {true, {"HDMI-1"}}, true},
        {"XWayland's output names, no extension (Debian 12)", {false, {"XWAYLAND0", "XWAYLAND1"}}, true},
        {"a monitor of a real X server", {false, {"eDP-1", "HDMI-1"}}, false},
        {"Xvfb's single screen", {false, {"screen"}}, false},
        {"one output named otherwise", {false, {"XWAYLAND0", "DP-2"}}, false},
        {"no outputs known", {false, {}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.signs.isXWayland(), c.xwayland);
    }
}

}  // namespace
}  // namespace quillfin::app::testing
