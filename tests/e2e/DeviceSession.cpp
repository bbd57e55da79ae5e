#include "DeviceSession.h"

#include "PictureFinder.h"
#include "lcd/Catalogue.h"

#include <QDeadlineTimer>
#include <QThread>

#include <stdexcept>

namespace quillfin::e2e {

namespace {

QImage resourcePicture(const QString& name)
{
    QImage image(QStringLiteral(":/assets/%1.png").arg(name));
    if (image.isNull())
        throw std::runtime_error("missing picture " + name.toStdString());
    return image;
}

// The face without the LCD window and the keys, whose look changes while the program runs.
const PictureFinder& faceFinder()
{
    static const PictureFinder finder(resourcePicture(QStringLiteral("Im_Base")),
                                      {QRect(0, 0, 611, 66), QRect(120, 260, 370, 59), QRect(444, 70, 160, 140)});
    return finder;
}

// The boxed handheld's photograph, at its place in the splash's client area.
constexpr QPoint kPhotoInSplash{34, 75};
const PictureFinder& photoFinder()
{
    static const PictureFinder finder(resourcePicture(QStringLiteral("Im_Piccina")), {QRect(0, 0, 200, 119)});
    return finder;
}

// The maker's banner, at its place in the about window's client area; its edges stay out, as
// the raised frame is drawn over them.
constexpr QPoint kBannerInAbout{9, 9};
const PictureFinder& bannerFinder()
{
    static const PictureFinder finder(resourcePicture(QStringLiteral("Im_Foto")), {QRect(2, 2, 248, 80)});
    return finder;
}

// Out of the way of every window: Wayland's compositor draws the pointer into the screen.
void parkPointer()
{
    const QSize s = Desktop::screenSize();
    Desktop::mouseMove(QPoint(s.width() - 1, s.height() - 1));
}

template <typename Find> auto waitFor(Find find, int timeoutMs) -> decltype(find())
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (auto found = find())
            return found;
        if (deadline.hasExpired())
            return {};
        QThread::msleep(50);
    }
}

// A dialog's client area: the part of its window below its title bar on X11; on Wayland, where windows cannot be asked
// where they are, found by a picture it shows at a known place in it.
std::optional<QRect> dialogArea(qint64 pid, const char* title, const PictureFinder& finder, QPoint pictureAt,
                                QSize size, int timeoutMs)
{
    if (Desktop::kind() != Desktop::Kind::Wayland) {
        const std::optional<Desktop::WindowId> w = Desktop::waitForWindow(pid, QString::fromLatin1(title), timeoutMs);
        if (!w)
            return std::nullopt;
        // The dialogs draw their own title bars: the client area is the window's lower part.
        const QRect window = Desktop::geometry(*w);
        const int height = size.height() * std::max(1, window.width() / size.width());
        return QRect(window.left(), window.bottom() + 1 - height, window.width(), height);
    }
    parkPointer();
    const std::optional<QPoint> picture = waitFor([&finder] { return finder.find(Desktop::grab()); }, timeoutMs);
    if (!picture)
        return std::nullopt;
    return QRect(*picture - pictureAt, size);
}

}  // namespace

DeviceSession::DeviceSession(QuillfinProcess::Options options) : process_(std::move(options)) {}

void DeviceSession::start()
{
    process_.start();
    if (!splashArea(15000))
        throw std::runtime_error("the splash dialog did not appear; stderr: " + process_.standardError().toStdString());
    if (Desktop::kind() == Desktop::Kind::Bare) {
        const std::optional<Desktop::WindowId> w = process_.waitForDeviceWindow();
        if (!w)
            throw std::runtime_error("the device window was not shown; stderr: "
                                     + process_.standardError().toStdString());
        window_ = *w;
    }
}

std::optional<QRect> DeviceSession::splashArea(int timeoutMs) const
{
    return dialogArea(process_.pid(), kSplashTitle, photoFinder(), kPhotoInSplash, QSize(269, 293), timeoutMs);
}

std::optional<QRect> DeviceSession::aboutArea(int timeoutMs) const
{
    return dialogArea(process_.pid(), kAboutTitle, bannerFinder(), kBannerInAbout, QSize(275, 224), timeoutMs);
}

std::optional<Desktop::WindowId> DeviceSession::shownDeviceWindow() const
{
    const QList<Desktop::WindowId> found =
        Desktop::windows(process_.pid(), QString::fromLatin1(QuillfinProcess::kDeviceTitle));
    if (found.isEmpty())
        return std::nullopt;
    return found.front();
}

std::optional<QPoint> DeviceSession::deviceSeenAt() const
{
    return faceFinder().find(Desktop::grab());
}

QPoint DeviceSession::centredOrigin()
{
    const QSize s = Desktop::screenSize();
    return QPoint(std::max(0, (s.width() - lcd::kWindowWidth) / 2), std::max(0, (s.height() - lcd::kWindowHeight) / 2));
}

void DeviceSession::play()
{
    const std::optional<QRect> splash = splashArea();
    if (!splash)
        throw std::runtime_error("no splash dialog to press PLAY on");
    Desktop::click(splash->topLeft() + kPlayCentre);
    parkPointer();
    std::optional<QPoint> at;
    if (Desktop::kind() == Desktop::Kind::Wayland) {
        // Wherever the compositor put it.
        at = waitFor([this] { return deviceSeenAt(); }, 10000);
        if (!at) {
            const QString shot = Screen::save({Desktop::grab(), {}, 0, 0}, QStringLiteral("no-device-after-play"));
            throw std::runtime_error("the device did not come on the screen after PLAY; screen: " + shot.toStdString());
        }
    } else {
        // The device window is where the program put it once it has handled the click.
        const QDeadlineTimer deadline(10000);
        for (;;) {
            if (const std::optional<Desktop::WindowId> w = shownDeviceWindow()) {
                window_ = *w;
                at = Desktop::geometry(*w).topLeft();
                if (*at == centredOrigin())
                    break;
            }
            if (deadline.hasExpired())
                break;
            QThread::msleep(20);
        }
        if (!at) {
            const QString shot = Screen::save({Desktop::grab(), {}, 0, 0}, QStringLiteral("no-device-after-play"));
            throw std::runtime_error("no device window after PLAY; screen: " + shot.toStdString());
        }
    }
    settleAt(*at);
    focus();
}

void DeviceSession::adopt(QPoint origin)
{
    if (Desktop::kind() != Desktop::Kind::Wayland) {
        if (const std::optional<Desktop::WindowId> w = shownDeviceWindow())
            window_ = *w;
    }
    settleAt(origin);
}

void DeviceSession::settleAt(QPoint origin)
{
    origin_ = origin;
    screen_ = std::make_unique<Screen>(origin_);
}

void DeviceSession::focus() const
{
    if (Desktop::kind() == Desktop::Kind::Wayland) {
        Desktop::click(toScreen(kPlainFace));
        parkPointer();
        return;
    }
    Desktop::focus(window_);
}

void DeviceSession::drag(QPoint by)
{
    const QPoint grip = toScreen(kPlainFace);
    Desktop::mouseMove(grip);
    Desktop::mouseDown();
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps; ++i) {
        Desktop::mouseMove(grip + by * i / kSteps);
        QThread::msleep(30);
    }
    Desktop::mouseUp();
    parkPointer();
    const QPoint expected = origin_ + by;
    std::optional<QPoint> at;
    const QDeadlineTimer deadline(5000);
    for (;;) {
        at = Desktop::kind() == Desktop::Kind::Wayland ? deviceSeenAt()
                                                       : std::optional(Desktop::geometry(window_).topLeft());
        if ((at && *at == expected) || deadline.hasExpired())
            break;
        QThread::msleep(30);
    }
    if (!at)
        throw std::runtime_error("the device is not on the screen after the drag");
    settleAt(*at);
}

}  // namespace quillfin::e2e
