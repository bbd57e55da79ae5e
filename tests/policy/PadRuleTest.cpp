// The controller rule: the stick's thresholds and hysteresis, several controllers at once, and
// where a press may act (never behind the splash, only on the window with the keyboard).
#include "policy/PadRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillfin::policy {
namespace {

using Action = PadRule::Action;
using Place = PadRule::Place;
using Edge = PadRule::Edge;
using State = PadRule::PadState;

// Sets controller states on a PadRule and checks the presses and releases it reports. setPad and
// removePad change what is held; edges(place) then reports what has changed since the calls before
// it, as far as that place takes it. Each call to edges thus affects the next, so the order of
// steps within a test matters. stick gives a controller with only its horizontal stick moved.
State stick(int x)
{
    State s;
    s.stickX = x;
    return s;
}

TEST(PadRule, TheStickPressesPastHalfAndLetsGoBelowAQuarter)
{
    // All steps run on one rule, so a row depends on those before it: 9000 keeps the push that
    // 16384 began, but 16000 after the release starts none. A jump from one side to the other
    // gives the release first, then the press.
    const struct {
        int x;
        std::vector<Edge> expected;
    } steps[] = {
        {0, {}},
        {16383, {}},
        {16384, {{Action::Right, true, Place::Device}}},
        {9000, {}},  // between the marks: still pushed
        {8193, {}},
        {8192, {{Action::Right, false, Place::Device}}},
        {16000, {}},  // not past half again
        {-16384, {{Action::Left, true, Place::Device}}},
        {-8193, {}},
        {32767, {{Action::Left, false, Place::Device}, {Action::Right, true, Place::Device}}},
        {-32768, {{Action::Right, false, Place::Device}, {Action::Left, true, Place::Device}}},
        {0, {{Action::Left, false, Place::Device}}},
    };
    PadRule rule;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.x);
        rule.setPad(1, stick(s.x));
        EXPECT_EQ(rule.edges(Place::Device), s.expected);
    }
}

TEST(PadRule, EachPlaceTakesOnlyItsOwnPresses)
{
    const struct {
        Place place;
        std::vector<Action> acting;
    } cases[] = {
        {Place::Nowhere, {}},
        {Place::Splash, {Action::Play}},
        {Place::Device, {Action::Left, Action::Right, Action::Time, Action::Acl, Action::Menu}},
        {Place::Menu, {Action::Left, Action::Right, Action::Play, Action::Menu}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.place));
        PadRule rule;
        State all;
        // Everything is held at once, so whatever is missing from the result was refused because
        // of the place.
        all.dpadLeft = all.dpadRight = all.x = all.y = all.a = all.start = true;
        rule.setPad(7, all);
        std::vector<Action> pressed;
        for (const Edge& e : rule.edges(c.place)) {
            EXPECT_TRUE(e.pressed);
            EXPECT_EQ(e.place, c.place);
            pressed.push_back(e.action);
        }
        // The order of the actions counts here as well, not just which ones act.
        EXPECT_EQ(pressed, c.acting);
        rule.setPad(7, State{});
        // Nowhere takes no press but still hands out releases, and only for presses that were
        // delivered: after Splash, six held buttons give one release.
        EXPECT_EQ(rule.edges(Place::Nowhere).size(), c.acting.size()) << "each delivered press is let go";
    }
}

TEST(PadRule, APressBehindTheSplashIsNotKeptForTheDeviceAndAReleaseFollowsItsPress)
{
    PadRule rule;
    State right;
    right.dpadRight = true;
    rule.setPad(1, right);
    // This call uses up the press although it reports nothing, which is why the same hold stays
    // silent on the device below.
    EXPECT_TRUE(rule.edges(Place::Splash).empty()) << "no game started behind the splash";
    EXPECT_TRUE(rule.edges(Place::Device).empty()) << "still held after PLAY: not a new press";
    rule.setPad(1, State{});
    EXPECT_TRUE(rule.edges(Place::Device).empty()) << "no release of a press that went nowhere";
    rule.setPad(1, right);
    EXPECT_EQ(rule.edges(Place::Device), (std::vector<Edge>{{Action::Right, true, Place::Device}}));
    rule.setPad(1, State{});
    EXPECT_EQ(rule.edges(Place::Nowhere), (std::vector<Edge>{{Action::Right, false, Place::Device}}))
        << "let go on the device it went to, whoever has the keyboard now";
}

TEST(PadRule, SeveralControllersHoldTogetherAndOnePulledOutLetsGo)
{
    PadRule rule;
    State x;
    x.x = true;
    rule.setPad(1, x);
    rule.setPad(2, x);
    EXPECT_EQ(rule.edges(Place::Device), (std::vector<Edge>{{Action::Time, true, Place::Device}}));
    rule.setPad(1, State{});
    EXPECT_TRUE(rule.edges(Place::Device).empty()) << "the other one still holds TIME";
    // Controller 2 goes without a state that lets the button go, so the removal itself has to
    // bring the release or TIME would stay held.
    rule.removePad(2);
    EXPECT_EQ(rule.edges(Place::Device), (std::vector<Edge>{{Action::Time, false, Place::Device}}));
    // One controller's stick and another's d-pad are one direction.
    rule.setPad(1, stick(20000));
    State pad;
    pad.dpadRight = true;
    rule.setPad(3, pad);
    // 20000 is past the press mark of 16384, so both controllers hold right before edges is
    // called, and still one press comes out.
    EXPECT_EQ(rule.edges(Place::Device), (std::vector<Edge>{{Action::Right, true, Place::Device}}));
}

}  // namespace
}  // namespace quillfin::policy
