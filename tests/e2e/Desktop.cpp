#include "Desktop.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <stdexcept>

namespace quillfin::e2e {

namespace {

std::runtime_error failure(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

// xdotool's --shell output: NAME=value lines.
int shellValue(const QByteArray& text, const char* name)
{
    const QRegularExpression re(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        throw failure(QStringLiteral("no %1 in xdotool output: %2").arg(QLatin1String(name), QString::fromLatin1(text)));
    return m.captured(1).toInt();
}

}  // namespace

QByteArray Desktop::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs))
        throw failure(QStringLiteral("cannot start %1: %2").arg(program, process.errorString()));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        throw failure(QStringLiteral("%1 %2 did not finish in %3 ms").arg(program, arguments.join(' ')).arg(timeoutMs));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw failure(QStringLiteral("%1 %2 failed (%3): %4")
                          .arg(program, arguments.join(' '))
                          .arg(process.exitCode())
                          .arg(QString::fromLocal8Bit(process.readAllStandardError())));
    return process.readAllStandardOutput();
}

void Desktop::xdotool(const QStringList& arguments)
{
    run(QStringLiteral("xdotool"), arguments);
}

QList<Desktop::WindowId> Desktop::windows(qint64 pid, const QString& title)
{
    // search exits with 1 when nothing matches: that is an answer here, not a failure.
    QProcess process;
    process.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                   QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                   QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    if (!process.waitForFinished(10000))
        throw failure(QStringLiteral("xdotool search did not finish"));
    QList<WindowId> found;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const WindowId id = line.trimmed().toULong(&ok);
        if (ok)
            found.append(id);
    }
    return found;
}

std::optional<Desktop::WindowId> Desktop::waitForWindow(qint64 pid, const QString& title, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QList<WindowId> found = windows(pid, title);
        if (!found.isEmpty())
            return found.front();
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(50);
    }
}

QRect Desktop::geometry(WindowId window)
{
    const QByteArray out = run(QStringLiteral("xdotool"),
                               {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
    return QRect(shellValue(out, "X"), shellValue(out, "Y"), shellValue(out, "WIDTH"), shellValue(out, "HEIGHT"));
}

QString Desktop::title(WindowId window)
{
    return QString::fromUtf8(
               run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)}))
        .trimmed();
}

QSize Desktop::screenSize()
{
    const QByteArray out = run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    const QList<QByteArray> parts = out.simplified().split(' ');
    if (parts.size() != 2)
        throw failure(QStringLiteral("odd display geometry: %1").arg(QString::fromLatin1(out)));
    return QSize(parts[0].toInt(), parts[1].toInt());
}

void Desktop::focus(WindowId window)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
}

void Desktop::key(const QString& keysym)
{
    xdotool({QStringLiteral("key"), keysym});
}

void Desktop::keyDown(const QString& keysym)
{
    xdotool({QStringLiteral("keydown"), keysym});
}

void Desktop::keyUp(const QString& keysym)
{
    xdotool({QStringLiteral("keyup"), keysym});
}

void Desktop::mouseMove(QPoint screenPos)
{
    // No --sync: it waits forever when the pointer is already there; X keeps the events in order.
    xdotool({QStringLiteral("mousemove"), QString::number(screenPos.x()),
             QString::number(screenPos.y())});
}

void Desktop::mouseDown(int button)
{
    xdotool({QStringLiteral("mousedown"), QString::number(button)});
}

void Desktop::mouseUp(int button)
{
    xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

void Desktop::click(QPoint screenPos, int button)
{
    mouseMove(screenPos);
    xdotool({QStringLiteral("click"), QString::number(button)});
}

QImage Desktop::grab()
{
    // PPM: no compression on either side, so a shot costs little more than the X round trip.
    const QByteArray ppm = run(QStringLiteral("import"),
                               {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"),
                                QStringLiteral("ppm:-")});
    QImage image;
    if (!image.loadFromData(ppm, "PPM"))
        throw failure(QStringLiteral("the screenshot (%1 bytes) is no PPM").arg(ppm.size()));
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace quillfin::e2e
