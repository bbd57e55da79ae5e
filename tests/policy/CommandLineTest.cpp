// The command line: what each argument asks for.
#include "policy/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillfin::policy {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, EachArgumentAsksForItsAction)
{
    const struct {
        std::vector<std::string> args;
        Action action;
        bool mute;
        const char* error;  // part of the message, for Action::Error
        std::optional<int> zoom = std::nullopt;
    } cases[] = {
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
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        const CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.action(), c.action);
        if (c.action == Action::Run) {
            EXPECT_EQ(line.mute(), c.mute);
            EXPECT_EQ(line.zoom(), c.zoom);
        }
        EXPECT_NE(line.error().find(c.error), std::string::npos) << line.error();
    }
}

}  // namespace
}  // namespace quillfin::policy
