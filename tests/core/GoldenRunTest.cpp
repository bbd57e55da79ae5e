// Golden runs: each script in tests/golden is played into a fresh device and its trace compared
// with the stored baseline. QUILLFIN_UPDATE_GOLDEN=1 rewrites the baselines after a deliberate
// change; review the diff before committing it.
#include "replay/Replay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Plays scripts through Replay::Run and checks the text that comes out. A golden run takes a name,
// reads the script of that name in this directory and compares the trace with the baseline beside
// it, or rewrites the baseline when asked to. The other tests feed Run from strings: a bad line
// must stop it with a message that names the line, and well-formed lines must play to the end. The
// directory comes from the build as a macro.
const fs::path kGoldenDir = QUILLFIN_GOLDEN_DIR;

// A file that cannot be opened gives an empty string and no error, so the caller checks first that
// the file exists.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Line by line, so that a failure names the first moment that differs.
void expectSameTrace(const std::string& got, const std::string& want, const std::string& name)
{
    std::istringstream wantLines(want), gotLines(got);
    std::string w, g;
    for (int line = 1;; ++line) {
        const bool hw = static_cast<bool>(std::getline(wantLines, w));
        const bool hg = static_cast<bool>(std::getline(gotLines, g));
        if (!hw && !hg)
            break;
        ASSERT_EQ(g, w) << name << ".trace line " << line;
    }
}

class GoldenRun : public ::testing::TestWithParam<std::string> {
protected:
    std::string play(const quillfin::replay::Replay::Options& options = {})
    {
        const fs::path script = kGoldenDir / (GetParam() + ".script");
        std::ifstream in(script);
        EXPECT_TRUE(in) << script;
        std::ostringstream trace;
        std::string error;
        EXPECT_TRUE(quillfin::replay::Replay::Run(in, trace, &error, options)) << error;
        return trace.str();
    }
    fs::path baseline() const { return kGoldenDir / (GetParam() + ".trace"); }
};

TEST_P(GoldenRun, TraceMatchesTheBaseline)
{
    const std::string trace = play();
    if (std::getenv("QUILLFIN_UPDATE_GOLDEN")) {
        std::ofstream(baseline()) << trace;
        GTEST_SKIP() << "baseline rewritten: " << baseline();
    }
    ASSERT_TRUE(fs::exists(baseline())) << "no baseline; run with QUILLFIN_UPDATE_GOLDEN=1";
    expectSameTrace(trace, readFile(baseline()), GetParam());
}

// Saved every 997 ms of device time (a prime, so the cuts fall on every phase of every timer
// in turn), restored into a fresh device each time, the run goes on exactly as uninterrupted.
TEST_P(GoldenRun, GoesOnUnchangedWhenSavedAndRestoredEvery997Ms)
{
    ASSERT_TRUE(fs::exists(baseline()));
    expectSameTrace(play({.cutEveryMs = 997}), readFile(baseline()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenRun, ::testing::Values("game-a-idle", "game-b-moves", "clock-time-acl"),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in test names, so
                             // game-a-idle is listed as game_a_idle. The parameter keeps its
                             // hyphens, because the file names are built from it.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

struct BadLine {
    const char* line;
    const char* why;  // a part of the message
};

// gtest finds this through the argument's type, so it must stay in the same namespace as BadLine.
void PrintTo(const BadLine& c, std::ostream* os)
{
    *os << '"' << c.line << '"';
}

class ReplayRejects : public ::testing::TestWithParam<BadLine> {};

// A line the runner cannot read exactly stops it with the line's number, rather than playing
// something else than was written.
TEST_P(ReplayRejects, TheLineItCannotReadExactly)
{
    std::istringstream in(std::string("# a comment, then good lines\ntime 07:15\nwait 5\n") + GetParam().line + "\n");
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(quillfin::replay::Replay::Run(in, out, &error));
    EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

// Numbers must be plain digits that fit: signs, exponents, units and twenty nines are all refused.
// A fraction in a time must be written out in full after the seconds, so 12:00:00.5 fails while
// 23:59:59.999 below is read.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayRejects,
    ::testing::Values(BadLine{"wait .9", "bad wait '.9'"}, BadLine{"wait 10s", "bad wait '10s'"},
                      BadLine{"wait 1e3", "bad wait '1e3'"}, BadLine{"wait -5", "bad wait '-5'"},
                      BadLine{"wait +5", "bad wait '+5'"}, BadLine{"wait soon", "bad wait"},
                      BadLine{"wait 99999999999999999999", "bad wait"}, BadLine{"wait", "needs an argument"},
                      BadLine{"wait 10 ms", "unexpected 'ms'"}, BadLine{"press left now", "unexpected 'now'"},
                      BadLine{"sounds on", "unexpected 'on'"}, BadLine{"press nose", "unknown input 'nose'"},
                      BadLine{"time 25:00", "bad time"}, BadLine{"time 12:60", "bad time"},
                      BadLine{"time 12:00:00.5", "bad time"}, BadLine{"time 12:00.500", "bad time"},
                      BadLine{"time 12", "bad time"}, BadLine{"time 1:2:3:4", "bad time"},
                      BadLine{"time 12:00 pm", "unexpected 'pm'"}, BadLine{"jump", "unknown command 'jump'"}));

TEST(Replay, ReadsEveryWellFormedLine)
{
    // Covers the loose forms that are allowed: blank lines, a line of spaces, a one-digit hour, a
    // wait of 0 and a line ending in a carriage return.
    std::istringstream in("\n   \n# comment\ntime 7:05\ntime 23:59:59.999\nsounds\nwait 0\n"
                          "press left\r\nwait 3\nrelease left\npress time\nrelease time\npress acl\nrelease acl\n");
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(quillfin::replay::Replay::Run(in, out, &error)) << error;
    EXPECT_NE(out.str().find("play:0@0"), std::string::npos) << "the start tune, once sounds are on";
}

}  // namespace
