// The command line: what each argument asks for.
#include "policy/CommandLine.h"

#include "face/Placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillfin::policy {
namespace {

using Action = CommandLine::Action;

// Feeds argument lists to CommandLine::parse and compares the action, mute flag, zoom and error
// text that come back with a table. The first test keeps the frontend at Qt and varies the
// arguments; the second varies the frontend as well. The limits are built from
// Placement::kMaxZoom, so the largest accepted zoom and the first refused one move with it, while
// the literal rows still expect 4 to pass and 5 to fail.
const std::string kTooLarge = std::to_string(face::Placement::kMaxZoom + 1);
const std::string kLargest = std::to_string(face::Placement::kMaxZoom);

TEST(CommandLine, EachArgumentAsksForItsAction)
{
    const struct {
        std::vector<std::string> args;
        Action action;
        bool mute;
        std::string error;  // part of the message, for Action::Error
        // Left out of a row, it stays unset: a Run without --zoom must report no zoom at all, not
        // a default size.
        std::optional<int> zoom = std::nullopt;
    } cases[] = {
        {{"--zoom", kLargest}, Action::Run, false, "", face::Placement::kMaxZoom},
        {{"--zoom", kTooLarge}, Action::Error, false, "invalid zoom '" + kTooLarge + "': 1, 2, 3"},
        {{"--zoom", "02"}, Action::Run, false, "", 2},
        {{"--zoom", "-1"}, Action::Error, false, "invalid zoom '-1'"},
        {{"--zoom", "2"}, Action::Run, false, "", 2},
        {{"--zoom=4", "--mute"}, Action::Run, true, "", 4},
        {{"--zoom", "1", "--zoom", "3"}, Action::Run, false, "", 3},
        {{"--zoom", "5"}, Action::Error, false, "invalid zoom '5'"},
        {{"--zoom=0"}, Action::Error, false, "invalid zoom '0'"},
        {{"--zoom", "2x"}, Action::Error, false, "invalid zoom '2x'"},
        {{"--zoom="}, Action::Error, false, "invalid zoom ''"},
        {{"--zoom"}, Action::Error, false, "'--zoom' needs a size"},
        {{"--zoom", "--mute"}, Action::Error, false, "invalid zoom '--mute'"},
        {{}, Action::Run, false, ""},
        {{"--mute"}, Action::Run, true, ""},
        {{"--mute", "--mute"}, Action::Run, true, ""},
        {{"--help"}, Action::Help, false, ""},
        {{"-h"}, Action::Help, false, ""},
        {{"--mute", "--help"}, Action::Help, false, ""},
        {{"--version"}, Action::Version, false, ""},
        {{"--help", "--bogus"}, Action::Help, false, ""},
        {{"--bogus"}, Action::Error, false, "unknown option '--bogus'"},
        {{"--mute", "-x"}, Action::Error, false, "unknown option '-x'"},
        {{"--Mute"}, Action::Error, false, "unknown option '--Mute'"},
        {{"game.ini"}, Action::Error, false, "unexpected argument 'game.ini'"},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the joined arguments tell which one failed.
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        const CommandLine line = CommandLine::parse(c.args, Frontend::Qt);
        EXPECT_EQ(line.action(), c.action);
        // Mute and zoom are compared for Run only. The row --mute --help writes false for mute,
        // and nothing checks that value.
        if (c.action == Action::Run) {
            EXPECT_EQ(line.mute(), c.mute);
            EXPECT_EQ(line.zoom(), c.zoom);
        }
        // A substring match lets a row give just the start of a longer message, as the row for 5
        // does without the list of sizes.
        EXPECT_NE(line.error().find(c.error), std::string::npos) << line.error();
    }
}

TEST(CommandLine, AFrontendTakesOnlyTheOptionsItOffers)
{
    const struct {
        Frontend frontend;
        std::vector<std::string> args;
        Action action;
    } cases[] = {
        {Frontend::Qt, {"--mute", "--zoom", "2"}, Action::Run},
        {Frontend::Windows, {"--mute", "--zoom=3"}, Action::Run},
        {Frontend::Windows, {"--help"}, Action::Help},
        {Frontend::Page, {"--mute"}, Action::Error},
        {Frontend::Page, {"--help"}, Action::Error},
        {Frontend::Libretro, {"--zoom", "2"}, Action::Error},
        {Frontend::Libretro, {}, Action::Run},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.frontend));
        const CommandLine line = CommandLine::parse(c.args, c.frontend);
        EXPECT_EQ(line.action(), c.action) << line.error();
        if (c.action == Action::Error) {
            // The refusal must name the option even when a value follows it: Libretro given --zoom
            // 2 has to answer with '--zoom', not with a complaint about the 2. Each Error row
            // therefore needs at least one argument.
            EXPECT_EQ(line.error(), "unknown option '" + c.args[0] + "'");
        }
    }
}

}  // namespace
}  // namespace quillfin::policy
