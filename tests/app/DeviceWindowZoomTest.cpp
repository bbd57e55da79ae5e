// The device window at every zoom, on the program's own pictures: the face drawn at that size,
// the two-colour pictures blown up pixel by pixel, and the mouse finding the same places.
#include "DeviceWindowFixture.h"

#include "app/ToQRect.h"
#include "policy/Settings.h"
#include "replay/DeviceProbe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <string>

namespace quillfin::app::testing {
namespace {

using lcd::Element;
using lcd::Kind;

// The length is passed along with the pointer, so the name needs no terminating zero. The result
// is the picture's file name without zoom suffix or extension.
QString nameOf(Element e)
{
    const auto& name = lcd::info(e).name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Runs each TEST_P once per zoom. expected() composes the screen from the picture files without
// using the window's own painting, so comparing it with screen() checks the drawing, while the
// mouse tests check the way back from window positions to elements.
class DeviceWindowZoom : public DeviceWindowFixture, public ::testing::WithParamInterface<int> {
protected:
    DeviceWindowZoom()
    {
        // Replaces the window made by the fixture with one that uses the program's own pictures,
        // since expected() reads those same files.
        window = std::make_unique<DeviceWindow>(time.scheduler(), timeOfDay, random, host,
                                                QString::fromLatin1(DeviceWindow::kDefaultPictures));
        window->setZoom(zoom);
    }

    // What the window must show: the face as drawn at this zoom, and each lit two-colour
    // picture's black pixels as zoom x zoom blocks of black.
    QImage expected() const
    {
        const QString suffix = zoom == 1 ? QString() : QStringLiteral("@%1x").arg(zoom);
        // RGB32 has no transparency, so pixels can be set and compared directly. A file that is
        // not there gives a null image, which the size check in the test catches.
        QImage want =
            QImage(QStringLiteral(":/assets/Im_Base") + suffix + ".png").convertToFormat(QImage::Format_RGB32);
        const lcd::Lcd& lcd = window->device().lcd();
        for (const auto& e : lcd::kCatalogue) {
            // Unlit elements leave the face visible, and the face itself is already the image
            // being painted on.
            if (!lcd.lit(e.id) || e.kind == Kind::Face)
                continue;
            Element source = e.id;
            // A digit place has a position but no picture of its own: the glyph it currently holds
            // supplies the picture, while the rectangle stays that of the place. A place with no
            // glyph draws nothing.
            if (e.kind == Kind::DigitPlace) {
                if (lcd.picture(e.id) == lcd::Lcd::kNoGlyph)
                    continue;
                source = lcd::glyphElement(lcd.picture(e.id));
            } else if (e.kind != Kind::Segment && e.kind != Kind::Button) {
                // The remaining kinds are not drawn by themselves; a glyph, for one, appears only
                // through a digit place.
                continue;
            }
            const QRect r = toQRect(e.rect);
            // A button has a picture drawn for each zoom, like the face, so it is copied pixel for
            // pixel. Only its corner is multiplied: a button at (20, 30) starts at (60, 90) at
            // zoom 3.
            if (e.kind == Kind::Button) {
                const QImage b =
                    QImage(":/assets/" + nameOf(source) + suffix + ".png").convertToFormat(QImage::Format_RGB32);
                for (int y = 0; y < b.height(); ++y)
                    for (int x = 0; x < b.width(); ++x)
                        want.setPixel(r.left() * zoom + x, r.top() * zoom + y, b.pixel(x, y));
                continue;
            }
            // Segments and glyphs come from the plain file at every zoom. Dividing the target
            // position by the zoom repeats each source pixel as a block: at zoom 3, columns 0 to 2
            // read source column 0 and columns 3 to 5 read column 1.
            const QImage pic(":/assets/" + nameOf(source) + ".png");
            for (int y = 0; y < r.height() * zoom; ++y)
                for (int x = 0; x < r.width() * zoom; ++x)
                    if ((pic.pixel(x / zoom, y / zoom) & 0xffffffu) == 0)
                        want.setPixel(r.left() * zoom + x, r.top() * zoom + y, qRgb(0, 0, 0));
        }
        return want;
    }

    // The place to click: catalogue rectangles are in unzoomed face coordinates, and onWindow
    // turns them into window coordinates.
    QPoint zoomedCentre(Element e) const { return window->onWindow(lcd::rectOf(e)).center(); }

    // Initialized before the constructor body runs, which already needs it for setZoom.
    const int zoom = GetParam();
};

TEST_P(DeviceWindowZoom, AllSegmentsScreenIsTheFaceAtThisSizeAndBlownUpPictures)
{
    // Nothing is pressed first: a new device shows its all-segments pattern, which puts the most
    // pictures on the screen to compare.
    const QImage got = screen();
    // Fatal on purpose, like the check on want below: the loops read both images at the same
    // positions and must not run past the edge of either.
    ASSERT_EQ(got.size(), QSize(611 * zoom, 319 * zoom));
    const QImage want = expected();
    ASSERT_EQ(want.size(), got.size()) << "no face drawn at zoom " << zoom;
    long differ = 0;
    std::string first;
    // The && evaluates differ++ only for a pixel that differs, so it counts each mismatch and
    // notes the place of the first alone.
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if ((got.pixel(x, y) & 0xffffffu) != (want.pixel(x, y) & 0xffffffu) && differ++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    EXPECT_EQ(differ, 0) << "first at " << first;
    // The two-colour pictures stay two-coloured: every pixel of a lit segment is black or face.
    const QImage face = window->pictures().picture(Element::Im_Base);
    // Smooth scaling would leave in-between shades along the edges of the segment. The face
    // picture is read at window positions, so it has to be the one for this zoom.
    const QRect seg = window->onWindow(lcd::rectOf(Element::Im_Man2));
    for (int y = seg.top(); y <= seg.bottom(); ++y)
        for (int x = seg.left(); x <= seg.right(); ++x) {
            const QRgb p = got.pixel(x, y) & 0xffffffu;
            ASSERT_TRUE(p == 0 || p == (face.pixel(x, y) & 0xffffffu)) << x << ", " << y;
        }
}

TEST_P(DeviceWindowZoom, TimeAndAclTakeThePressAtTheirZoomedPlaces)
{
    EXPECT_EQ(window->elementAt(zoomedCentre(Element::Puls_Time)), Element::Puls_Time);
    EXPECT_EQ(window->elementAt(zoomedCentre(Element::Puls_ACL)), Element::Puls_ACL);

    press(zoomedCentre(Element::Puls_ACL));
    EXPECT_FALSE(window->device().lcd().lit(Element::Im_Man2)) << "ACL held blanks the LCD";
    release(zoomedCentre(Element::Puls_ACL));
    EXPECT_TRUE(window->device().lcd().lit(Element::Im_Man2));

    press(zoomedCentre(Element::Puls_Time));
    // The lit element is the button's raised picture; while the button is held it is unlit and the
    // face shows instead.
    EXPECT_FALSE(window->device().lcd().lit(Element::Puls_Time)) << "TIME looks pressed while held";
    release(zoomedCentre(Element::Puls_Time));
    EXPECT_EQ(window->device().state().Mode, 0) << "TIME's release reached the device";
}

TEST_P(DeviceWindowZoom, TheDragFollowsThePointerPixelForPixel)
{
    window->move(100, 100);
    const QPoint grip = window->onWindow(lcd::rectOf(Element::Im_SchermoTop)).center();
    // The drag must begin on a place that is no button, or the press would go to the device.
    ASSERT_EQ(window->elementAt(grip), Element::Im_SchermoTop);
    press(grip);
    // The move is in window pixels and is not multiplied by the zoom: 10 right and 5 down take the
    // window from (100, 100) to (110, 105) at every zoom.
    mouse(QEvent::MouseMove, grip + QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window->pos(), QPoint(110, 105));
    release(grip);
}

TEST_P(DeviceWindowZoom, AChangeRepaintsOnlyItsZoomedArea)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Lets the first full paint finish before the recorder is installed; otherwise the whole
    // window would be counted.
    QCoreApplication::processEvents();
    // Joins the regions of all paint events it sees. Returning false passes each event on, so the
    // window still paints normally.
    struct Recorder : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } rec;
    window->installEventFilter(&rec);
    // Turns off a single segment directly, without a game that might change others. The repaint
    // then waits in the event loop, hence processEvents before the region is read.
    replay::DeviceProbe(window->device()).lcd().setLit(Element::Im_Man2, false);
    QCoreApplication::processEvents();
    window->removeEventFilter(&rec);
    EXPECT_EQ(rec.painted, QRegion(window->onWindow(lcd::rectOf(Element::Im_Man2))));
    window->hide();
}

// The generator names the runs x1 to x4, so a failure tells its zoom.
INSTANTIATE_TEST_SUITE_P(Zooms, DeviceWindowZoom, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "x" + std::to_string(info.param); });

TEST_F(DeviceWindowFixture, CtrlPlusMinusAndZeroStepTheZoomWithinItsRange)
{
    // Large enough for zoom 4, which needs 2444 x 1276, so that here only the zoom range sets the
    // limit.
    window->setScreenArea([] { return QRect(0, 0, 4000, 3000); });
    std::vector<int> told;
    window->setZoomChangeHandler([&](int z) { told.push_back(z); });
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods) {
        QTest::keyPress(window.get(), k, mods);
        QTest::keyRelease(window.get(), k, mods);
        return window->zoom();
    };
    EXPECT_EQ(window->zoom(), 1);
    EXPECT_EQ(key(Qt::Key_Minus, Qt::ControlModifier), 1) << "no zoom below 1";
    EXPECT_EQ(key(Qt::Key_Plus, Qt::ControlModifier), 2);
    EXPECT_EQ(window->size(), QSize(1222, 638));
    EXPECT_EQ(key(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier), 3) << "Ctrl+Shift+= on a US layout";
    EXPECT_EQ(key(Qt::Key_Equal, Qt::ControlModifier), 4);
    EXPECT_EQ(key(Qt::Key_Plus, Qt::ControlModifier), 4) << "no zoom above 4";
    EXPECT_EQ(key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier), 3);
    EXPECT_EQ(key(Qt::Key_Plus, Qt::NoModifier), 3) << "Plus alone is no zoom key";
    EXPECT_EQ(key(Qt::Key_0, Qt::ControlModifier), 1);
    EXPECT_EQ(window->size(), QSize(611, 319));
    EXPECT_EQ(told, (std::vector<int>{2, 3, 4, 3, 1})) << "told of each change, never of a step that changed nothing";
}

// Ctrl+Plus stops at the largest zoom that fits the screen's available area, and a window on
// the screen keeps its centre through a change and stays on that area.
TEST_F(DeviceWindowFixture, CtrlPlusStopsWhereTheWindowWouldNoLongerFitItsScreen)
{
    // Zoom 2 needs 1222 x 638 and fits; zoom 3 would need 1833 x 957 and does not.
    window->setScreenArea([] { return QRect(0, 0, 1300, 700); });
    window->move(100, 100);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto zoomIn = [&] {
        QTest::keyPress(window.get(), Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyRelease(window.get(), Qt::Key_Plus, Qt::ControlModifier);
        QCoreApplication::processEvents();
        return window->zoom();
    };
    EXPECT_EQ(zoomIn(), 2);
    // Growing about the centre from (100, 100) would put the corner near (-206, -60), so both
    // coordinates are brought up to 0.
    EXPECT_EQ(window->geometry(), QRect(0, 0, 1222, 638)) << "centre kept, then moved onto the area";
    EXPECT_EQ(zoomIn(), 2) << "zoom 3 is larger than the screen";

    // A window already larger than its screen (a zoom set from elsewhere) is never grown.
    window->setZoom(3);
    EXPECT_EQ(zoomIn(), 3);
    window->setZoom(1);
    window->move(300, 200);
    QCoreApplication::processEvents();
    window->setScreenArea([] { return QRect(0, 0, 1400, 800); });
    EXPECT_EQ(zoomIn(), 2);
    // From (300, 200) the kept centre gives about (-5, 40): the left edge is moved to 0, while the
    // top already lies on the area and stays.
    EXPECT_EQ(window->geometry(), QRect(0, 40, 1222, 638));
    window->hide();
}

// The menu's and the hints' text grows with the zoom, beside a device up to four times its size.
TEST_F(DeviceWindowFixture, TheMenuAndTheHintsFollowTheZoom)
{
    QMenu menu;
    menu.addAction(QStringLiteral("About..."));
    window->setPopupMenu(&menu);
    const QFont base = QApplication::font();
    // A QFont carries its size in pixels or in points, and the one not in use reads -1. This takes
    // whichever is set, so the ratio holds for both kinds.
    const auto size = [](const QFont& f) { return f.pixelSize() > 0 ? qreal(f.pixelSize()) : f.pointSizeF(); };
    // Goes up and then back to 1, measuring against the application's font each time. A size
    // multiplied onto the previous one would be 8 times the base at the second step.
    for (const int zoom : {2, 4, 1}) {
        SCOPED_TRACE(zoom);
        window->setZoom(zoom);
        EXPECT_DOUBLE_EQ(size(menu.font()), size(base) * zoom);
        EXPECT_DOUBLE_EQ(size(QToolTip::font()), size(base) * zoom);
    }
    // The menu is local and is destroyed before the fixture's window, so it is taken away from the
    // window first.
    window->setPopupMenu(nullptr);
}

// F11: the whole screen, the device centred on black at the largest whole zoom that fits it,
// no drag; F11 again brings back the window's place and zoom.
TEST_F(DeviceWindowFixture, F11EntersAndLeavesFullScreen)
{
    std::vector<bool> told;
    window->setFullScreenChangeHandler([&](bool on) { told.push_back(on); });
    window->move(50, 60);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect screenRect = window->screen()->geometry();
    const QSize face(611, 319);

    QTest::keyClick(window.get(), Qt::Key_F11);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->fullScreen());
    EXPECT_EQ(window->geometry(), screenRect);
    // Whole division gives the largest zoom that fits both ways. A 1920 x 1080 screen gives 3 and
    // 3, hence zoom 3 with the face at (43, 61); a screen smaller than the face still gets zoom 1.
    const int zoom = std::min(screenRect.width() / face.width(), screenRect.height() / face.height());
    EXPECT_EQ(window->zoom(), std::max(zoom, 1));
    const QPoint origin((screenRect.width() - face.width() * window->zoom()) / 2,
                        (screenRect.height() - face.height() * window->zoom()) / 2);
    EXPECT_EQ(window->faceOrigin(), origin);
    const QImage shown = screen();
    EXPECT_EQ(shown.pixel(2, 2) & 0xffffffu, 0u) << "the margin is not black";
    EXPECT_EQ(shown.copy(QRect(origin, face * window->zoom())), expectedScreen()) << "the face is not centred";
    // The buttons are found where they are drawn.
    EXPECT_EQ(window->elementAt(window->onWindow(lcd::rectOf(Element::Puls_Time)).center()), Element::Puls_Time);
    EXPECT_EQ(window->onWindow(lcd::rectOf(Element::Im_Base)).topLeft(), origin);

    // No drag, and the zoom keys wait.
    const QPoint grip = window->onWindow(lcd::rectOf(Element::Im_Base)).topLeft() + QPoint(20, 300);
    press(grip);
    moveTo(grip + QPoint(30, 20), Qt::LeftButton);
    release(grip + QPoint(30, 20));
    EXPECT_EQ(window->geometry(), screenRect);
    QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(window->geometry(), screenRect);

    QTest::keyClick(window.get(), Qt::Key_F11);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->fullScreen());
    // Both the position from before F11 and the size at zoom 1 must return, so the Ctrl+Plus sent
    // in full screen may leave no trace.
    EXPECT_EQ(window->geometry(), QRect(QPoint(50, 60), face));
    EXPECT_EQ(window->zoom(), 1);
    EXPECT_EQ(window->faceOrigin(), QPoint(0, 0));
    EXPECT_EQ(screen(), expectedScreen());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    window->hide();
}

}  // namespace
}  // namespace quillfin::app::testing
