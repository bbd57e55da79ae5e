// The program at zoom 2 on an X server alone: the windows twice the size, PLAY centring the
// larger device window, the LCD read off the screen at every other pixel (the two-colour
// pictures are blown up pixel by pixel), ACL under the pointer at its zoomed place, and
// Ctrl+Minus back to the device's own size, remembered.
#include "Desktop.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quillfin::e2e {
namespace {

using lcd::Element;

constexpr int kZoom = 2;

// The device window at the device's own size, every kZoom-th pixel; what lies off the screen
// (the zoomed window may be wider than it) reads as white.
Shot deviceShot(const QRect& window)
{
    const QRect seen = window.intersected(QRect(QPoint(0, 0), Desktop::screenSize()));
    const QImage part = Desktop::grab(seen);
    QImage small(window.size() / kZoom, QImage::Format_RGB32);
    small.fill(Qt::white);
    const QPoint offset = seen.topLeft() - window.topLeft();
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QPoint p = QPoint(x, y) * kZoom - offset;
            if (part.rect().contains(p))
                small.setPixel(x, y, part.pixel(p));
        }
    return Shot{small, QPoint(0, 0), 0, 0};
}

// Waits for what the program does in its own time; the limit only ends a test that would
// otherwise wait for ever.
bool eventually(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(Zoom, AtTwiceTheSizeTheWindowsPlayAndTheZoomIsRemembered)
{
    if (Desktop::kind() != Desktop::Kind::Bare)
        GTEST_SKIP() << "window sizes and places are read from the X server alone";
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QuillfinProcess process({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    process.setArguments({QStringLiteral("--zoom"), QStringLiteral("2")});
    process.start();

    const auto splash = Desktop::waitForWindow(process.pid(), QStringLiteral("About Quillfin..."), 15000);
    ASSERT_TRUE(splash) << process.standardError().toStdString();
    EXPECT_EQ(Desktop::geometry(*splash).size(), QSize(269, 293) * kZoom);
    const auto device = Desktop::waitForWindow(process.pid(), QStringLiteral("Quillfin Simulator"), 15000);
    ASSERT_TRUE(device);
    const QSize size = QSize(611, 319) * kZoom;
    EXPECT_EQ(Desktop::geometry(*device).size(), size);
    EXPECT_LT(Desktop::geometry(*device).right(), 0) << "waits wholly off the screen";

    Desktop::focus(*splash);
    Desktop::key(QStringLiteral("Return"));  // PLAY
    const QSize screen = Desktop::screenSize();
    // Centred, but never pushed past the screen's top or left edge (the screen may be narrower).
    const QRect centred(
        QPoint(std::max(0, (screen.width() - size.width()) / 2), std::max(0, (screen.height() - size.height()) / 2)),
        size);
    ASSERT_TRUE(eventually([&] { return Desktop::geometry(*device) == centred; }))
        << "PLAY put the device window at " << Desktop::geometry(*device).x() << ", " << Desktop::geometry(*device).y();
    Desktop::focus(*device);
    ASSERT_TRUE(eventually([&] { return lcdOf().lit(deviceShot(centred), Element::Im_Man2); }))
        << lcdOf().describe(deviceShot(centred)).toStdString();

    // ACL, pressed where it is drawn at this size, blanks the LCD while held.
    const lcd::Rect r = lcd::rectOf(Element::Puls_ACL);
    const QPoint acl = centred.topLeft() + QPoint(r.left + r.width / 2, r.top + r.height / 2) * kZoom;
    Desktop::mouseMove(acl);
    Desktop::mouseDown();
    EXPECT_TRUE(eventually([&] { return !lcdOf().lit(deviceShot(centred), Element::Im_Man2); }))
        << "ACL held: " << lcdOf().describe(deviceShot(centred)).toStdString();
    Desktop::mouseUp();
    EXPECT_TRUE(eventually([&] { return lcdOf().lit(deviceShot(centred), Element::Im_Man2); }));

    // Game A from the keyboard, read off the zoomed screen.
    Desktop::key(QStringLiteral("Left"));
    EXPECT_TRUE(eventually([&] {
        const Shot s = deviceShot(centred);
        return lcdOf().lit(s, Element::Im_GameA) && !lcdOf().lit(s, Element::Im_GameB);
    })) << lcdOf().describe(deviceShot(centred)).toStdString();

    Desktop::key(QStringLiteral("ctrl+minus"));
    EXPECT_TRUE(eventually([&] { return Desktop::geometry(*device).size() == QSize(611, 319); }));
    process.stop();
    QFile store(storeFile(config));
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_TRUE(store.readAll().contains("Zoom=1")) << "the last zoom is kept for the next run";
}

}  // namespace
}  // namespace quillfin::e2e
