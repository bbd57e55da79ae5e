#include "DeviceSession.h"

#include "lcd/Catalogue.h"

#include <QDeadlineTimer>
#include <QThread>

#include <stdexcept>

namespace quillfin::e2e {

DeviceSession::DeviceSession(QuillfinProcess::Options options) : process_(std::move(options)) {}

void DeviceSession::start()
{
    process_.start();
    const std::optional<Desktop::WindowId> w = process_.waitForDeviceWindow();
    if (!w)
        throw std::runtime_error("the device window did not appear; stderr: " + process_.standardError().toStdString());
    window_ = *w;
}

std::optional<Desktop::WindowId> DeviceSession::splash() const
{
    return Desktop::waitForWindow(process_.pid(), QString::fromLatin1(kSplashTitle), 10000);
}

QPoint DeviceSession::centredOrigin()
{
    const QSize s = Desktop::screenSize();
    return QPoint(std::max(0, (s.width() - lcd::kWindowWidth) / 2), std::max(0, (s.height() - lcd::kWindowHeight) / 2));
}

void DeviceSession::play()
{
    const std::optional<Desktop::WindowId> s = splash();
    if (!s)
        throw std::runtime_error("no splash dialog to press PLAY on");
    Desktop::click(Desktop::geometry(*s).topLeft() + kPlayCentre);
    // The device window moves when the program has handled the click.
    const QDeadlineTimer deadline(5000);
    QRect g = Desktop::geometry(window_);
    while (g.topLeft() != centredOrigin() && !deadline.hasExpired()) {
        QThread::msleep(20);
        g = Desktop::geometry(window_);
    }
    origin_ = g.topLeft();
    screen_ = std::make_unique<Screen>(origin_);
    focus();
}

}  // namespace quillfin::e2e
