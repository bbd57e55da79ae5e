// What the device window draws: the face, the button pictures and every lit segment by the
// see-through rule, and which parts it repaints after a change.
#include "DeviceWindowFixture.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <functional>

namespace quillfin::app::testing {
namespace {

using lcd::Element;
using lcd::Kind;

class DeviceWindowPaint : public DeviceWindowFixture {
protected:
    // Whether a lit segment or digit other than skip has a black pixel at window point (x, y).
    bool litBlackAt(int x, int y, Element skip) const
    {
        const lcd::Lcd& lcd = window->device().lcd();
        for (const auto& e : lcd::kCatalogue) {
            if (e.id == skip || !lcd.lit(e.id) || !e.rect.contains(x, y))
                continue;
            const QImage* pic = nullptr;
            if (e.kind == Kind::Segment)
                pic = &sourcePicture(e.id);
            else if (e.kind == Kind::DigitPlace && lcd.picture(e.id) != lcd::Lcd::kNoGlyph)
                pic = &sourcePicture(lcd::glyphElement(lcd.picture(e.id)));
            if (pic && isBlack(*pic, x - e.rect.left, y - e.rect.top))
                return true;
        }
        return false;
    }

    // The first pixel where two images differ, for a readable failure.
    static std::string firstDifference(const QImage& got, const QImage& want)
    {
        for (int y = 0; y < want.height(); ++y) {
            for (int x = 0; x < want.width(); ++x) {
                if ((got.pixel(x, y) & 0xffffffu) != (want.pixel(x, y) & 0xffffffu))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is "
                           + QColor(got.pixel(x, y)).name().toStdString() + ", want "
                           + QColor(want.pixel(x, y)).name().toStdString();
            }
        }
        return {};
    }
};

struct ScreenCase {
    const char* name;
    std::function<void(lcd::Lcd&)> apply;
};

void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeviceWindowScreens : public DeviceWindowPaint, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(DeviceWindowScreens, ShowsFaceButtonsAndLitPicturesByTheSeeThroughRule)
{
    GetParam().apply(replay::DeviceProbe(window->device()).lcd());
    const QImage got = screen();
    ASSERT_EQ(got.size(), QSize(611, 319));
    EXPECT_EQ(firstDifference(got, expectedScreen()), "") << window->device().lcd().describeLit();
}

INSTANTIATE_TEST_SUITE_P(
    States, DeviceWindowScreens,
    ::testing::Values(
        // FormCreate's all-segments pattern with 12:00 A.M.; several segments stay dark.
        ScreenCase{"AfterStartUp", [](lcd::Lcd&) {}},
        // The letterings whose corner pixel is black are drawn like every other picture.
        ScreenCase{"LetteringsLit",
                   [](lcd::Lcd& l) {
                       for (Element e : {Element::Im_GameA, Element::Im_GameB, Element::Im_TimeAM, Element::Im_TimePM})
                           l.setLit(e, true);
                   }},
        ScreenCase{"Blank",
                   [](lcd::Lcd& l) {
                       lcd::SegmentTables t;
                       t.Fill();
                       lcd::Screen(l, t).SvuotaSchermo();
                   }},
        ScreenCase{"EveryPictureLitDigitsChanged",
                   [](lcd::Lcd& l) {
                       for (const auto& e : lcd::kCatalogue) {
                           if (e.kind == Kind::Segment || e.kind == Kind::DigitPlace)
                               l.setLit(e.id, true);
                       }
                       l.setPicture(Element::Im_NumPos1, 8);
                       l.setPicture(Element::Im_NumPos4, lcd::Lcd::kNoGlyph);
                   }},
        ScreenCase{
            "ButtonPicturesHidden",
            [](lcd::Lcd& l) {
                for (Element e : {Element::Puls_Time, Element::Puls_ACL, Element::Puls_Left, Element::Puls_Right})
                    l.setLit(e, false);
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// The reference above only proves the rule if the pictures really overlap; this pins down the
// three looks the rule is about on the start-up screen.
TEST_F(DeviceWindowPaint, WhiteLetsLowerPicturesAndFaceThroughAndDarkDrawsNothing)
{
    const QImage got = screen();
    const lcd::Lcd& lcd = window->device().lcd();
    const QImage& face = sourcePicture(Element::Im_Base);
    int lowerShowsThrough = 0;
    int faceShowsThrough = 0;
    for (const auto& upper : lcd::kCatalogue) {
        if (upper.kind != Kind::Segment || !lcd.lit(upper.id))
            continue;
        const QImage& pic = sourcePicture(upper.id);
        for (int y = 0; y < upper.rect.height; ++y) {
            for (int x = 0; x < upper.rect.width; ++x) {
                if (isBlack(pic, x, y))
                    continue;
                const int wx = upper.rect.left + x, wy = upper.rect.top + y;
                const bool blackElsewhere = litBlackAt(wx, wy, upper.id);
                const QRgb want = blackElsewhere ? qRgb(0, 0, 0) : face.pixel(wx, wy);
                ASSERT_EQ(got.pixel(wx, wy) & 0xffffffu, want & 0xffffffu) << upper.name << " at " << wx << "," << wy;
                ++(blackElsewhere ? lowerShowsThrough : faceShowsThrough);
            }
        }
    }
    EXPECT_GT(lowerShowsThrough, 0);
    EXPECT_GT(faceShowsThrough, 0);

    // Im_Fish32 is dark after start-up: the pixels only it would blacken show the face.
    ASSERT_FALSE(lcd.lit(Element::Im_Fish32));
    const lcd::Rect& r = lcd::rectOf(Element::Im_Fish32);
    const QImage& fish = sourcePicture(Element::Im_Fish32);
    int checked = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            if (isBlack(fish, x, y) && !litBlackAt(r.left + x, r.top + y, Element::Im_Fish32)) {
                EXPECT_EQ(got.pixel(r.left + x, r.top + y) & 0xffffffu, face.pixel(r.left + x, r.top + y) & 0xffffffu);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// Painting only a changed element's rectangle gives the same picture as a full repaint.
TEST_F(DeviceWindowPaint, RepaintOfOneRectangleMatchesFullRepaint)
{
    for (Element e : {Element::Im_Fish32, Element::Im_Man2, Element::Im_NumPos2}) {
        QImage partial = screen();
        lcd::Lcd& lcd = replay::DeviceProbe(window->device()).lcd();
        lcd.setLit(e, !lcd.lit(e));
        const QRect r = rectOf(e);
        window->render(&partial, r.topLeft(), QRegion(r));
        EXPECT_EQ(firstDifference(partial, screen()), "") << lcd::info(e).name;
    }
}

// Where the program alone places windows, the device waits shown but wholly off the screen
// until PLAY brings it on: what it skipped drawing there is drawn when it comes on.
TEST_F(DeviceWindowPaint, AWindowWaitingOffTheScreenIsDrawnWholeWhenItComesOn)
{
    window->move(-650, -400);
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(firstDifference(screen(), expectedScreen()), "") << "a grab draws the window wherever it is";

    window->move(206, 224);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(firstDifference(shown, expectedScreen()), "");
}

// One handler's changes arrive as one paint covering just the changed rectangles.
TEST_F(DeviceWindowPaint, ChangesOfOneHandlerRepaintOnceWhereTheyChanged)
{
    window->move(0, 0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();

    struct PaintRecorder : QObject {
        QList<QRegion> regions;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                regions << static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } recorder;
    window->installEventFilter(&recorder);

    const lcd::Lcd before = window->device().lcd();
    press(centreOf(Element::Puls_ACL));  // blanks the LCD: many segments change at once
    QCoreApplication::processEvents();
    window->removeEventFilter(&recorder);

    ASSERT_EQ(recorder.regions.size(), 1);
    const QRegion painted = recorder.regions.front();
    const lcd::Lcd& after = window->device().lcd();
    int changed = 0;
    for (const auto& e : lcd::kCatalogue) {
        if (before.lit(e.id) != after.lit(e.id)) {
            EXPECT_TRUE(painted.contains(rectOf(e.id))) << e.name;
            ++changed;
        }
    }
    EXPECT_GT(changed, 10);
    EXPECT_FALSE(painted.contains(QPoint(5, 5)));
    EXPECT_FALSE(painted.contains(centreOf(Element::Puls_Right)));
    window->hide();
}

}  // namespace
}  // namespace quillfin::app::testing
