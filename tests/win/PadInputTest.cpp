#include "win/PadInput.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using quillfin::game::Key;
using quillfin::policy::PadRule;
using quillfin::win::PadInput;

namespace {

// Pads that say what a test sets, and the keys they became.
struct FakePads {
    // An empty slot stands for an unplugged pad.
    std::array<std::optional<PadInput::Reading>, PadInput::kPads> pads;
    std::vector<std::string> keys;

    PadInput input()
    {
        // Both callbacks capture this, so the FakePads must stay in place and outlive the
        // PadInput.
        return PadInput([this](int pad) { return pads[static_cast<std::size_t>(pad)]; },
                        [this](Key key, bool pressed) {
                            keys.push_back(std::string(key == Key::Left ? "left" : "right")
                                           + (pressed ? " down" : " up"));
                        });
    }
};

constexpr std::uint16_t kLeft = 0x0004;
constexpr std::uint16_t kRight = 0x0008;
constexpr auto kDevice = PadRule::Place::Device;

}  // namespace

TEST(PadInputTest, DpadAndStickAreTheArrowsOncePerPressWithTheSharedHysteresis)
{
    struct Step {
        PadInput::Reading reading;
        std::vector<std::string> keys;
    };
    const std::vector<Step> steps{
        {{kLeft, 0}, {"left down"}},
        {{kLeft, 0}, {}},  // held: no second press
        {{0, 0}, {"left up"}},
        {{0, PadRule::kStickPressed - 1}, {}},  // not yet over half its travel
        {{0, PadRule::kStickPressed}, {"right down"}},
        {{0, PadRule::kStickReleased + 1}, {}},  // between the marks: still held, no chatter
        {{0, PadRule::kStickReleased}, {"right up"}},
        {{0, -PadRule::kStickPressed}, {"left down"}},
        {{kRight, -PadRule::kStickPressed}, {"right down"}},
        {{0, 0}, {"left up", "right up"}},
    };
    FakePads fake;
    PadInput input = fake.input();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        fake.pads[0] = steps[i].reading;
        fake.keys.clear();
        EXPECT_TRUE(input.poll(kDevice));
        EXPECT_EQ(fake.keys, steps[i].keys) << "step " << i;
    }
}

TEST(PadInputTest, AnyPadHoldsTheArrowAndUnpluggingReleasesIt)
{
    FakePads fake;
    PadInput input = fake.input();
    EXPECT_FALSE(input.poll(kDevice));
    fake.pads[2] = PadInput::Reading{kLeft, 0};
    fake.pads[3] = PadInput::Reading{kLeft, 0};
    input.poll(kDevice);
    fake.pads[2].reset();
    input.poll(kDevice);
    EXPECT_EQ(fake.keys, (std::vector<std::string>{"left down"}));
    fake.pads[3].reset();
    EXPECT_FALSE(input.poll(kDevice));
    EXPECT_EQ(fake.keys, (std::vector<std::string>{"left down", "left up"}));
}

// Behind the splash a push would start a game off the screen; one made while another window
// had the keyboard is not kept for later either. A release goes where its press went.
TEST(PadInputTest, ActsOnlyWhereThePlayerSeesTheDevice)
{
    FakePads fake;
    PadInput input = fake.input();
    fake.pads[0] = PadInput::Reading{kLeft, 0};
    input.poll(PadRule::Place::Splash);
    input.poll(PadRule::Place::Nowhere);
    input.poll(kDevice);  // still the same push: not delivered late
    EXPECT_TRUE(fake.keys.empty());
    fake.pads[0] = PadInput::Reading{kRight, 0};
    input.poll(kDevice);
    fake.pads[0] = PadInput::Reading{0, 0};
    input.poll(PadRule::Place::Nowhere);  // the keyboard went elsewhere: the release still comes
    EXPECT_EQ(fake.keys, (std::vector<std::string>{"right down", "right up"}));
}
