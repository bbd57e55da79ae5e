// The command line: what each argument asks for, and the real program answering --help,
// --version and a wrong option without a display to open.
#include "app/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <optional>

namespace quillfin::app {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, EachArgumentAsksForItsAction)
{
    // The rows also fix the parser's rules of order. A later --zoom replaces an earlier one (1
    // then 3 gives 3), --zoom takes the next argument as its value even if that looks like an
    // option, and --help wins over a wrong option that follows it.
    const struct {
        std::vector<std::string> args;
        Action action;
        bool mute;
        const char* error;  // part of the message, for Action::Error
        // Rows that leave this out expect no zoom at all, which is different from a zoom of 1.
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
        // Names the arguments of the failing row, since the rows share the same EXPECT lines.
        SCOPED_TRACE(joined);
        const CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.action(), c.action);
        // Mute and zoom are compared for a run alone. The row "--mute --help" lists mute as false,
        // but that value is not looked at.
        if (c.action == Action::Run) {
            EXPECT_EQ(line.mute(), c.mute);
            EXPECT_EQ(line.zoom(), c.zoom);
        }
        EXPECT_NE(line.error().find(c.error), std::string::npos) << line.error();
    }
}

// What a child process left behind. An exitCode of -1 marks a crash or a child that did not finish
// in time, so it matches neither of the codes the tests expect, 0 and 2.
struct Finished {
    int exitCode;
    QString out;
    QString err;
};

// The program as a user starts it from a terminal that has no display at all.
Finished runWithoutDisplay(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The platform variable goes too: a test run that sets it to a platform needing no display
    // would pass it on, and the child could then start without one for the wrong reason.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLFIN_PROGRAM), args);
    // The wait also returns false when the program could not be started, so a wrong path ends up
    // here as well.
    if (!p.waitForFinished(20000)) {
        p.kill();
        // Waits for the killed child to be gone before the QProcess is destroyed.
        p.waitForFinished();
        return {-1, {}, QStringLiteral("did not end")};
    }
    // Qt gives a meaningful exit code after a normal exit only, hence the check before it is read.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay)
{
    const Finished help = runWithoutDisplay({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    for (const char* part : {"Usage:", "--mute", "--zoom N", "--version", "Ctrl+M", "Ctrl+Plus", "Shift+F10", "Return"})
        EXPECT_TRUE(help.out.contains(QLatin1String(part))) << part << " missing from:\n" << help.out.toStdString();
    // The help belongs on standard output; a warning from the toolkit about the missing display
    // would show up here.
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    const Finished version = runWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    // Compared as a whole, with its line end, so an extra line of output fails too.
    EXPECT_EQ(version.out, QStringLiteral("Quillfin (Horvik) Simulator 1.01\n"));
}

TEST(CommandLine, AWrongOptionIsRefusedWithItsNameAndTheWayToHelp)
{
    // The option begins with the valid "--zoom", so this also shows that a known option is not
    // matched by its prefix.
    const Finished r = runWithoutDisplay({QStringLiteral("--zoom-everything")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("quillfin: unknown option '--zoom-everything'\n")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Try 'quillfin --help'"))) << r.err.toStdString();
}

}  // namespace
}  // namespace quillfin::app
