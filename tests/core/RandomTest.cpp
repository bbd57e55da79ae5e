// The game re-seeds from the millisecond of the day before its draws; seeds only 120 ms
// apart must still give fair first draws.
#include "timing/Random.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillfin::timing;

namespace {

class FixedTime final : public TimeOfDay {
public:
    LocalTime now() const override
    {
        LocalTime t;
        t.millisecond = ms % 1000;
        t.second = ms / 1000 % 60;
        t.minute = ms / 60'000 % 60;
        t.hour = ms / 3'600'000;
        return t;
    }
    int ms = 0;
};

struct FirstDrawCase {
    int n;
    int hitsBelow;    // a draw below this counts as a hit
    double expected;  // chance of a hit
};

void PrintTo(const FirstDrawCase& c, std::ostream* os)
{
    *os << "Draw(" << c.n << ") below " << c.hitsBelow << ", chance " << c.expected;
}

class FirstDrawAfterReseed : public ::testing::TestWithParam<FirstDrawCase> {};

TEST_P(FirstDrawAfterReseed, IsFairOverADayOfTicks)
{
    const auto c = GetParam();
    FixedTime clock;
    SeededRandom rng(clock);
    int hits = 0;
    int total = 0;
    for (int ms = 0; ms < 86'400'000; ms += 120, ++total) {
        clock.ms = ms;
        rng.Randomize();
        const int d = rng.Draw(c.n);
        ASSERT_GE(d, 0);
        ASSERT_LT(d, c.n);
        hits += d < c.hitsBelow;
    }
    const double rate = static_cast<double>(hits) / total;
    // 720'000 samples: five standard deviations is well under 0.003.
    EXPECT_NEAR(rate, c.expected, 0.003) << "draw " << c.n;
}

INSTANTIATE_TEST_SUITE_P(Draws, FirstDrawAfterReseed,
                         ::testing::Values(FirstDrawCase{3, 1, 1.0 / 3}, FirstDrawCase{4, 1, 1.0 / 4},
                                           FirstDrawCase{7, 2, 2.0 / 7}),
                         [](const auto& info) { return "Draw" + std::to_string(info.param.n); });

TEST(SeededRandom, SameMillisecondRepeatsTheSequence)
{
    FixedTime clock;
    clock.ms = 45'296'789;
    SeededRandom rng(clock);
    rng.Randomize();
    const int a[3] = {rng.Draw(7), rng.Draw(7), rng.Draw(3)};
    rng.Randomize();
    const int b[3] = {rng.Draw(7), rng.Draw(7), rng.Draw(3)};
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(a[2], b[2]);
}

}  // namespace
