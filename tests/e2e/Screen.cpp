/*
 * Grabs the device window's part of the desktop and stamps it from one clock on both sides of the
 * grab. The wait shoots, tests and sleeps 20 ms in turn. The last shot is saved only when time
 * runs out.
 */
#include "Screen.h"

#include "Desktop.h"

#include <QDir>
#include <QThread>

namespace quillfin::e2e {

Screen::Screen(QPoint windowOrigin) : origin_(windowOrigin), screen_(QPoint(0, 0), Desktop::screenSize())
{
    clock_.start();
}

Shot Screen::shot() const
{
    Shot s;
    // Only the device window's part of the screen.
    const QRect area = QRect(origin_, QSize(lcd::kWindowWidth, lcd::kWindowHeight)).intersected(screen_);
    // Where the window's corner lies in the image: (0, 0) when nothing is cut off, (-10, 0) for a
    // window starting at x = -10.
    s.origin = origin_ - area.topLeft();
    s.startedMs = nowMs();
    s.image = Desktop::grab(area);
    s.endedMs = nowMs();
    return s;
}

Screen::Wait Screen::waitUntil(const std::function<bool(const Shot&)>& condition, int timeoutMs,
                               const QString& name) const
{
    const qint64 end = nowMs() + timeoutMs;
    Wait w;
    for (;;) {
        w.last = shot();
        if (condition(w.last)) {
            w.met = true;
            return w;
        }
        // Checked after the condition, so even a timeout of 0 looks at one shot.
        if (nowMs() > end)
            break;
        QThread::msleep(20);
    }
    w.savedAs = save(w.last, name);
    return w;
}

QString Screen::save(const Shot& shot, const QString& name)
{
    const QDir dir(QStringLiteral(QUILLFIN_E2E_ARTIFACTS));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    shot.image.save(path);
    return path;
}

}  // namespace quillfin::e2e
