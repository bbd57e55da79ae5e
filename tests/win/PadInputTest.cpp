/*
 * Drives PadInput with scripted pad readings and checks the arrow key events it emits. FakePads
 * supplies both callbacks: one hands out the reading a test has set, the other logs each key
 * change as text. Tests set readings, call poll() and compare the log.
 */
#include "win/PadInput.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using quillfin::game::Key;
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

}  // namespace

TEST(PadInputTest, DpadAndStickAreTheArrowsOncePerPress)
{
    struct Step {
        PadInput::Reading reading;
        std::vector<std::string> keys;
    };
    // The steps share one PadInput, so each expectation depends on the step before. The threshold
    // itself counts as pressed and one less releases. In the seventh step the stick still holds
    // left, so only right is new.
    const std::vector<Step> steps{
        {{kLeft, 0}, {"left down"}},
        {{kLeft, 0}, {}},  // held: no second press
        {{0, 0}, {"left up"}},
        {{0, PadInput::kStickThreshold}, {"right down"}},
        {{0, PadInput::kStickThreshold - 1}, {"right up"}},  // inside the dead zone
        {{0, -PadInput::kStickThreshold}, {"left down"}},
        {{kRight, -PadInput::kStickThreshold}, {"right down"}},
        {{0, 0}, {"left up", "right up"}},
    };
    FakePads fake;
    PadInput input = fake.input();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        fake.pads[0] = steps[i].reading;
        fake.keys.clear();
        EXPECT_TRUE(input.poll());
        EXPECT_EQ(fake.keys, steps[i].keys) << "step " << i;
    }
}

TEST(PadInputTest, AnyPadHoldsTheArrowAndUnpluggingReleasesIt)
{
    FakePads fake;
    PadInput input = fake.input();
    EXPECT_FALSE(input.poll());
    fake.pads[2] = PadInput::Reading{kLeft, 0};
    fake.pads[3] = PadInput::Reading{kLeft, 0};
    input.poll();
    // Pad 3 still holds left, so losing pad 2 must not release it.
    fake.pads[2].reset();
    input.poll();
    EXPECT_EQ(fake.keys, (std::vector<std::string>{"left down"}));
    fake.pads[3].reset();
    // With no pad left, poll() returns false yet still sends the release.
    EXPECT_FALSE(input.poll());
    EXPECT_EQ(fake.keys, (std::vector<std::string>{"left down", "left up"}));
}
