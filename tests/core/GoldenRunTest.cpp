// Golden runs: each script in tests/golden is played into a fresh device and its trace compared
// with the stored baseline. QUILLFIN_UPDATE_GOLDEN=1 rewrites the baselines after a deliberate
// change; review the diff before committing it.
#include "game/Replay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kGoldenDir = QUILLFIN_GOLDEN_DIR;

std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class GoldenRun : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, TraceMatchesTheBaseline)
{
    const fs::path script = kGoldenDir / (GetParam() + ".script");
    const fs::path baseline = kGoldenDir / (GetParam() + ".trace");
    std::ifstream in(script);
    ASSERT_TRUE(in) << script;
    std::ostringstream trace;
    std::string error;
    ASSERT_TRUE(quillfin::game::Replay::Run(in, trace, &error)) << error;

    if (std::getenv("QUILLFIN_UPDATE_GOLDEN")) {
        std::ofstream(baseline) << trace.str();
        GTEST_SKIP() << "baseline rewritten: " << baseline;
    }
    ASSERT_TRUE(fs::exists(baseline)) << "no baseline; run with QUILLFIN_UPDATE_GOLDEN=1";
    // Compare line by line so a failure names the first moment that differs.
    std::istringstream want(readFile(baseline)), got(trace.str());
    std::string w, g;
    for (int line = 1;; ++line) {
        const bool hw = static_cast<bool>(std::getline(want, w));
        const bool hg = static_cast<bool>(std::getline(got, g));
        if (!hw && !hg)
            break;
        ASSERT_EQ(g, w) << GetParam() << ".trace line " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenRun,
                         ::testing::Values("game-a-idle", "game-b-moves", "clock-time-acl"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

TEST(Replay, RejectsMalformedScripts)
{
    for (const char* bad : {"press nose\n", "wait soon\n", "time 25:00\n", "jump\n"}) {
        std::istringstream in(bad);
        std::ostringstream out;
        std::string error;
        EXPECT_FALSE(quillfin::game::Replay::Run(in, out, &error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

}  // namespace
