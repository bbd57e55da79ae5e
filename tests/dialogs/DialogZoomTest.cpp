// The splash and the about window at every zoom: each part in proportion, the texts in
// proportion, and the pictures drawn at that size once the window is shown.
#include "FakeOpener.h"

#include "dialogs/AboutForm.h"
#include "dialogs/SplashForm.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quillfin::dialogs {
namespace {

class DialogZoomTest : public ::testing::TestWithParam<int> {
protected:
    const int zoom = GetParam();
};

TEST_P(DialogZoomTest, TheSplashGrowsInProportion)
{
    AboutForm about;
    SplashForm splash(nullptr, &about, [] {});
    // The unzoomed place and font size are read before setZoom, as the yardstick for the checks
    // that follow.
    const QRect play = splash.findChild<QPushButton*>(QStringLiteral("Puls_Play"))->geometry();
    const int titlePixels = splash.findChild<QLabel*>(QStringLiteral("La_Title"))->font().pixelSize();
    splash.setZoom(zoom);
    EXPECT_EQ(splash.size(), QSize(SplashForm::kClientWidth, SplashForm::kClientHeight) * zoom);
    const auto* button = splash.findChild<QPushButton*>(QStringLiteral("Puls_Play"));
    // Position and size both scale, so the gaps between parts grow as well: at zoom 2 a button at
    // (102, 258) of 65 by 25 goes to (204, 516) and measures 130 by 50.
    EXPECT_EQ(button->geometry(), QRect(play.topLeft() * zoom, play.size() * zoom));
    EXPECT_EQ(button->font().pixelSize(), 11 * zoom);
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("La_Title"))->font().pixelSize(), titlePixels * zoom);
#ifdef QUILLFIN_HAVE_ASSETS
    splash.show();
    const auto* picture = splash.findChild<QLabel*>(QStringLiteral("Im_Piccina"));
    EXPECT_EQ(picture->pixmap().size(), QSize(200, 119) * zoom) << "drawn at this size";
    // This size is the pixel size divided by the pixmap's device pixel ratio. Only a ratio of 1
    // lets it and the check above both hold.
    EXPECT_EQ(picture->pixmap().deviceIndependentSize(), QSizeF(200, 119) * zoom) << "and shown at it";
    EXPECT_EQ(picture->size(), QSize(200, 119) * zoom);
#endif
    // And back: the same as never zoomed.
    splash.setZoom(1);
    // Coming back from zoom 4 must restore the exact numbers, which would fail if sizes were
    // scaled from the current ones with rounding.
    EXPECT_EQ(splash.findChild<QPushButton*>(QStringLiteral("Puls_Play"))->geometry(), play);
    EXPECT_EQ(splash.size(), QSize(SplashForm::kClientWidth, SplashForm::kClientHeight));
}

TEST_P(DialogZoomTest, TheAboutWindowGrowsInProportion)
{
    AboutForm about;
    about.setZoom(zoom);
    EXPECT_EQ(about.size(), QSize(AboutForm::kClientWidth, AboutForm::kClientHeight) * zoom);
    EXPECT_EQ(about.findChild<QWidget*>(QStringLiteral("Bevel_Foto"))->geometry(),
              QRect(9 * zoom, 9 * zoom, 256 * zoom, 84 * zoom));
#ifdef QUILLFIN_HAVE_ASSETS
    // Must run before show(): the zoom is already set, yet the pixmap still has its unzoomed size.
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Im_Foto"))->pixmap().size(), QSize(252, 84))
        << "a hidden window reads its pictures when it is shown";
    about.show();
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Im_Foto"))->pixmap().size(), QSize(252, 84) * zoom);
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Im_Foto"))->pixmap().deviceIndependentSize(),
              QSizeF(252, 84) * zoom);
#endif
    // Runs after the zoom, and with the artwork built in also after show(), so texts are checked
    // as the user would see them. Picture labels have no text and are skipped.
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        EXPECT_EQ(label->font().pixelSize(), 11 * zoom) << label->objectName().toStdString();
        // No text is cut: each still fits its box.
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
            << label->objectName().toStdString();
    }
}

// Zoom 1 is included so that setting the zoom already in force is shown to change nothing. The
// tests are named x1 to x4.
INSTANTIATE_TEST_SUITE_P(Zooms, DialogZoomTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "x" + std::to_string(info.param); });

}  // namespace
}  // namespace quillfin::dialogs
