#pragma once

#include "StandInPictures.h"
#include "app/DeviceWindow.h"
#include "replay/DeviceProbe.h"
#include "replay/RecordingHost.h"
#include "timing/Random.h"
#include "timing/TimeOfDay.h"
#include "timing/VirtualTime.h"

#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quillfin::app::testing {

using replay::RecordingHost;

// The real device window on stand-in pictures, device time that moves only when told,
// and a fixed time of day (10:30 A.M.).
class DeviceWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    DeviceWindowFixture();
    ~DeviceWindowFixture() override;

    // The window as the screen shows it now.
    QImage screen();
    // What the drawing rule says the window must show for the present lit state, worked out
    // pixel by pixel from the picture files.
    QImage expectedScreen() const;
    static const QImage& sourcePicture(lcd::Element e);
    static bool isBlack(const QImage& picture, int x, int y) { return (picture.pixel(x, y) & 0xffffffu) == 0; }

    // Synthetic mouse events at window point p, with the global position worked out from where
    // the window is now, as the platform would.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held);
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { mouse(QEvent::MouseButtonPress, p, b, b); }
    void moveTo(QPoint p, Qt::MouseButtons held) { mouse(QEvent::MouseMove, p, Qt::NoButton, held); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, p, b, Qt::NoButton);
    }

    static QPoint centreOf(lcd::Element e);
    static QRect rectOf(lcd::Element e);
    // Whether image shows exactly the face picture inside r.
    static bool showsFace(const QImage& image, const QRect& r);

    static QTemporaryDir* folder_;
    timing::VirtualTime time;
    timing::ClockedTimeOfDay timeOfDay{time.clock()};
    timing::SeededRandom random{timeOfDay};
    RecordingHost host;
    std::unique_ptr<DeviceWindow> window;
};

}  // namespace quillfin::app::testing
