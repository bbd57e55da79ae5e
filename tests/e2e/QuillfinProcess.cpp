#include "QuillfinProcess.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <stdexcept>

namespace quillfin::e2e {

QuillfinProcess::QuillfinProcess(Options options) : options_(std::move(options)) {}

QuillfinProcess::~QuillfinProcess()
{
    if (running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void QuillfinProcess::start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), options_.configHome);
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), options_.audioDriver);
    if (!options_.diskAudioFile.isEmpty())
        env.insert(QStringLiteral("SDL_DISKAUDIOFILE"), options_.diskAudioFile);
    // The program picks its platform as on a user's desktop, from the session's kind: the
    // Wayland compositor the tests drive, or else the X server they drive. Nothing of the
    // other is left for it to find.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (const QString xwayland = Desktop::xwaylandDisplay(); !xwayland.isEmpty()) {
        // An X11 client of the compositor that is told nothing of it: only the X server's own
        // signs can tell the program where it is.
        env.insert(QStringLiteral("DISPLAY"), xwayland);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    } else if (Desktop::kind() == Desktop::Kind::Wayland) {
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.remove(QStringLiteral("DISPLAY"));
    } else {
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    for (const QString& setting : options_.environment) {
        const qsizetype eq = setting.indexOf(QLatin1Char('='));
        env.insert(setting.left(eq), setting.mid(eq + 1));
    }
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(options_.runDir);
    process_.setStandardErrorFile(stderrDir_.filePath(QStringLiteral("stderr")));
    process_.setProgram(QDir(options_.runDir).filePath(QStringLiteral("quillfin")));
    process_.start();
    if (!process_.waitForStarted(10000))
        throw std::runtime_error("cannot start the program: " + process_.errorString().toStdString());
}

qint64 QuillfinProcess::pid() const
{
    return process_.processId();
}

bool QuillfinProcess::running() const
{
    return process_.state() != QProcess::NotRunning;
}

std::optional<Desktop::WindowId> QuillfinProcess::waitForDeviceWindow(int timeoutMs)
{
    return Desktop::waitForWindow(pid(), QString::fromLatin1(kDeviceTitle), timeoutMs);
}

bool QuillfinProcess::waitForExit(int timeoutMs)
{
    if (!running())
        return true;
    return process_.waitForFinished(timeoutMs);
}

void QuillfinProcess::stop()
{
    if (!running())
        return;
    process_.terminate();
    // A program that ignored SIGTERM must not hold up the suite.
    if (!process_.waitForFinished(1000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString QuillfinProcess::standardError()
{
    QFile f(stderrDir_.filePath(QStringLiteral("stderr")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

}  // namespace quillfin::e2e
