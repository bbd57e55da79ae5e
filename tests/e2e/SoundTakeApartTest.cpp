// The taking apart that the sound server's test relies on, on made-up mixes: what a loaded
// server does to our sounds (gaps it waited through, gaps it skipped past) is still our sounds,
// and a sound of nobody's is still found.
#include "SoundTakeApart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quillfin::e2e {
namespace {

// A square wave of `period` samples in notes of `note` samples with `pause` samples of silence
// after each, `length` samples in all: the shape of the program's own sounds.
Samples tone(std::size_t length, std::size_t period, std::size_t note, std::size_t pause, std::int16_t level)
{
    Samples s(length, 0);
    for (std::size_t i = 0; i < length; ++i)
        if (i % (note + pause) < note)
            s[i] = (i / (period / 2)) % 2 ? level : static_cast<std::int16_t>(-level);
    return s;
}

const std::array<Samples, 3>& sounds()
{
    static const std::array<Samples, 3> all = {tone(kRate * 8 / 10, 100, 4400, 660, 8000),
                                               tone(kRate * 95 / 1000, 56, kRate, 0, 6000),
                                               tone(kRate * 3 / 10, 38, 2200, 440, 5000)};
    return all;
}

// The start tune at 0.1 s, a fish sound over it at 0.4 s, a catch at 1.2 s, mixed and clipped.
Samples mix()
{
    std::vector<std::int32_t> sum(kRate * 2, 0);
    const std::size_t starts[] = {kRate / 10, kRate * 4 / 10, kRate * 12 / 10};
    for (int i = 0; i < 3; ++i)
        for (std::size_t k = 0; k < sounds()[static_cast<std::size_t>(i)].size(); ++k)
            sum[starts[i] + k] += sounds()[static_cast<std::size_t>(i)][k];
    Samples out(sum.size());
    for (std::size_t k = 0; k < sum.size(); ++k)
        out[k] = static_cast<std::int16_t>(std::clamp(sum[k], -32768, 32767));
    return out;
}

struct Glitch {
    const char* name;
    std::function<void(Samples&)> apply;
    bool ours;     // every sound heard is one of ours
    int dropouts;  // how many gaps are found
};

void PrintTo(const Glitch& g, std::ostream* os)
{
    *os << g.name;
}

// `lost` samples at `at` replaced by `silent` samples of silence.
void gap(Samples& s, std::size_t at, std::size_t lost, std::size_t silent)
{
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(at), s.begin() + static_cast<std::ptrdiff_t>(at + lost));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), silent, 0);
}

class SoundTakeApart : public ::testing::TestWithParam<Glitch> {};

TEST_P(SoundTakeApart, FindsOurSoundsThroughWhatTheServerDid)
{
    Samples out = mix();
    if (GetParam().apply)
        GetParam().apply(out);
    std::vector<Dropout> dropouts;
    const std::vector<Heard> heard = takeApart(out, sounds(), dropouts);
    std::vector<int> which;
    for (const Heard& h : heard)
        which.push_back(h.sound);
    if (GetParam().ours)
        EXPECT_EQ(which, (std::vector<int>{0, 1, 2}));
    else
        EXPECT_NE(std::find(which.begin(), which.end(), -1), which.end());
    EXPECT_EQ(dropouts.size(), static_cast<std::size_t>(GetParam().dropouts));
}

// Gaps in the middle of a note of the tune (0.3 s, with 600 samples of it to go), before the
// fish sound.
constexpr std::size_t kMidNote = kRate * 3 / 10 + 37;

INSTANTIATE_TEST_SUITE_P(
    Mixes, SoundTakeApart,
    ::testing::Values(Glitch{"as_mixed", nullptr, true, 0},
                      Glitch{"a_gap_waited_through", [](Samples& s) { gap(s, kMidNote, 0, 90); }, true, 1},
                      Glitch{"a_gap_in_place_of_what_came_late", [](Samples& s) { gap(s, kMidNote, 40, 40); }, true, 1},
                      Glitch{"a_gap_skipped_past", [](Samples& s) { gap(s, kMidNote, 51, 29); }, true, 1},
                      Glitch{"three_gaps_in_30_ms",
                             [](Samples& s) {
                                 gap(s, kMidNote, 51, 29);
                                 gap(s, kMidNote + 250, 30, 91);
                                 gap(s, kMidNote + 500, 60, 26);
                             },
                             true, 3},
                      Glitch{"a_sound_of_nobody_s",
                             [](Samples& s) {
                                 for (std::size_t k = 0; k < kRate / 30; ++k)
                                     s[kRate + k] =
                                         static_cast<std::int16_t>(3000 * std::sin(0.05 * static_cast<double>(k)));
                             },
                             false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillfin::e2e
