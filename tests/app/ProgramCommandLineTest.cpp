// The real program answering --help, --version and a wrong option without a display to open.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace quillfin::app {
namespace {

// A run that crashed or never finished has exitCode -1, which no test here expects, so it can't
// pass for an answer.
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
    // QT_QPA_PLATFORM goes as well: an inherited value such as offscreen would let the program
    // start its GUI without a display, and the test would no longer show that it answers before
    // needing one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLFIN_PROGRAM), args);
    // False after 20 seconds, but also when the program could not be started at all; both end as
    // -1 with the same text. The second wait lets the killed process end before p is destroyed.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, QStringLiteral("did not end")};
    }
    // After a crash exitCode() means nothing, so it is replaced by -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay)
{
    const Finished help = runWithoutDisplay({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    for (const char* part : {"Usage:", "--mute", "--zoom N", "--version", "Ctrl+M", "Ctrl+Plus", "Shift+F10", "Return"})
        EXPECT_TRUE(help.out.contains(QLatin1String(part))) << part << " missing from:\n" << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    const Finished version = runWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    // Compared whole, so any extra line on standard output fails too.
    EXPECT_EQ(version.out, QStringLiteral("Quillfin (Horvik) Simulator 1.01\n"));
}

TEST(CommandLine, AWrongOptionIsRefusedWithItsNameAndTheWayToHelp)
{
    const Finished r = runWithoutDisplay({QStringLiteral("--zoom-everything")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("quillfin: unknown option '--zoom-everything'\n")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Try 'quillfin --help'"))) << r.err.toStdString();
}

}  // namespace
}  // namespace quillfin::app
