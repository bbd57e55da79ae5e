// What the user sees: each label's text drawn inside its own box, in its own colour and
// alignment, and nothing but the window's black anywhere else.
#include "FakeOpener.h"

#include "dialogs/AboutForm.h"
#include "dialogs/SplashForm.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

using quillfin::dialogs::AboutForm;
using quillfin::dialogs::SplashForm;

namespace {

enum class Align { Left, Centre, Right };
enum class Ink { White, Silver, Aqua };

// One label's expected look; the box is x, y, width and height in the window's own coordinates.
struct LabelRow {
    const char* name;
    QRect box;
    Ink ink;
    Align align;
};

const LabelRow kSplashLabels[] = {
    {"La_Title", {10, 16, 249, 15}, Ink::White, Align::Centre},
    {"La_Version", {87, 32, 96, 15}, Ink::White, Align::Centre},
    {"La_Http", {36, 212, 198, 15}, Ink::Aqua, Align::Centre},
    {"La_Email", {24, 234, 222, 15}, Ink::Aqua, Align::Centre},
};

const LabelRow kAboutLabels[] = {
    {"La_Name1", {13, 104, 67, 14}, Ink::Silver, Align::Left},
    {"La_Place1", {13, 128, 81, 14}, Ink::Silver, Align::Left},
    {"La_Date1", {13, 152, 89, 14}, Ink::Silver, Align::Left},
    {"La_Occupation1", {13, 176, 120, 14}, Ink::Silver, Align::Left},
    {"La_Hobby1", {13, 200, 50, 14}, Ink::Silver, Align::Left},
    {"La_Name2", {152, 104, 109, 14}, Ink::White, Align::Right},
    {"La_Place2", {160, 128, 101, 14}, Ink::White, Align::Right},
    {"La_Date2", {160, 152, 101, 14}, Ink::White, Align::Right},
    {"La_Occupation2", {136, 176, 125, 14}, Ink::White, Align::Right},
    {"La_Hobby2", {168, 200, 93, 14}, Ink::White, Align::Right},
};

// The lit pixels inside a box of a grabbed window.
struct Lit {
    // Stays null, hence empty, when nothing in the box is lit; callers test that before using the
    // other fields, whose starting values would pass for grey and for no red.
    QRect bounds;       // smallest rectangle holding every non-black pixel
    int brightest = 0;  // highest channel value seen
    bool grey = true;   // every lit pixel has equal red, green and blue
    bool noRed = true;  // no lit pixel has any red
};

// Scans the box with both ends included, as QRect's right() and bottom() name the last pixel
// inside. The box must lie within the image.
Lit litIn(const QImage& image, const QRect& box)
{
    Lit lit;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The mask drops the alpha byte, which is 0xFF in an RGB32 image: black reads as
            // 0xFF000000 and would otherwise count as lit.
            if ((p & 0xFFFFFF) == 0)
                continue;
            // Uniting with a null rectangle yields the other one, so the first lit pixel starts
            // the bounds and later ones stretch them.
            lit.bounds |= QRect(x, y, 1, 1);
            lit.brightest = std::max({lit.brightest, qRed(p), qGreen(p), qBlue(p)});
            // One coloured pixel makes this false for good. It also means subpixel-smoothed text,
            // with its tinted edges, would fail the white and silver checks.
            lit.grey = lit.grey && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
            lit.noRed = lit.noRed && qRed(p) == 0;
        }
    return lit;
}

// Grabs the window once, then checks each row's label for place, ink and alignment, and last the
// whole window for overlaps and stray pixels. The ASSERT lines leave only this function, so the
// calling test goes on to its next check.
void expectLabelsDrawn(QWidget& window, const LabelRow* rows, std::size_t count)
{
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Equal sizes mean one image pixel per widget unit; the label boxes are used below as pixel
    // coordinates and would miss their text on a scaled grab.
    ASSERT_EQ(image.size(), window.size());
    for (std::size_t i = 0; i < count; ++i) {
        const LabelRow& row = rows[i];
        SCOPED_TRACE(row.name);
        const auto* label = window.findChild<QLabel*>(QString::fromLatin1(row.name));
        ASSERT_NE(label, nullptr);
        // A box may only have grown, away from the edge its text is aligned to.
        const QRect box = label->geometry();
        EXPECT_EQ(box.top(), row.box.top());
        EXPECT_EQ(box.height(), row.box.height());
        EXPECT_GE(box.width(), row.box.width());
        switch (row.align) {
        case Align::Left: EXPECT_EQ(box.left(), row.box.left()); break;
        case Align::Right: EXPECT_EQ(box.right(), row.box.right()); break;
        // QRect::center() rounds to whole pixels, so a box grown by an odd amount may shift by
        // one: x 87, width 96 has its centre at 134, and width 97 from the same x has it at 135.
        case Align::Centre: EXPECT_LE(std::abs(box.center().x() - row.box.center().x()), 1); break;
        }

        // Uses the label's actual box, not the row's, so text in a grown part is measured too.
        const Lit lit = litIn(image, box);
        ASSERT_FALSE(lit.bounds.isEmpty()) << "no text drawn";
        switch (row.ink) {
        case Ink::White:
            EXPECT_TRUE(lit.grey);
            EXPECT_GT(lit.brightest, 230);
            break;
        case Ink::Silver:
            EXPECT_TRUE(lit.grey);
            // Silver is 192 in each channel, so white text fails this upper limit. The lower one
            // leaves room for smoothed thin strokes that never reach the full value.
            EXPECT_LE(lit.brightest, 192);
            EXPECT_GT(lit.brightest, 150);
            break;
        case Ink::Aqua:
            EXPECT_TRUE(lit.noRed);
            EXPECT_GT(lit.brightest, 230);
            break;
        }
        // Both gaps count the dark columns between box edge and text. A box at x 152 with width
        // 109 ends at 260, so text ending at 259 leaves a right gap of 1.
        const int leftGap = lit.bounds.left() - box.left();
        const int rightGap = box.right() - lit.bounds.right();
        switch (row.align) {
        case Align::Left: EXPECT_LE(leftGap, 2); break;
        case Align::Right: EXPECT_LE(rightGap, 2); break;
        case Align::Centre: EXPECT_LE(std::abs(leftGap - rightGap), 3) << leftGap << " vs " << rightGap; break;
        }
    }

    // Labels never run into one another, and outside its controls the window is plain black.
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    // Starting j after i compares each pair once and never a label with itself. Labels without
    // text, such as the pictures, take part too.
    for (qsizetype i = 0; i < labels.size(); ++i)
        for (qsizetype j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i]->geometry().intersects(labels[j]->geometry()))
                << labels[i]->objectName().toStdString() << " overlaps " << labels[j]->objectName().toStdString();
    QList<QRect> controls;
    // Child windows are left out because their geometry is in screen coordinates, not this
    // window's.
    for (const QObject* child : window.children())
        if (const auto* w = qobject_cast<const QWidget*>(child); w && !w->isWindow())
            controls.append(w->geometry());
    // Counted first and checked once, so a wrong background gives one failure with a total instead
    // of one for each pixel.
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inControl =
                std::any_of(controls.begin(), controls.end(), [&](const QRect& r) { return r.contains(x, y); });
            if (!inControl && (image.pixel(x, y) & 0xFFFFFF) != 0)
                ++stray;
        }
    EXPECT_EQ(stray, 0);
}

void expectTextsFit(const QWidget& window)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->objectName().toStdString());
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
        EXPECT_LE(metrics.height(), label->height() + 1);
        // QFontInfo tells which face Qt really matched, while QFont::family() would only repeat
        // the one asked for.
        EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
    }
}

// The splash holds on to the addresses of the members above it, so it is declared last: built
// after them and destroyed before them.
class DialogLook : public ::testing::Test {
protected:
    QWidget device;
    AboutForm about;
    FakeOpener opener;
    SplashForm splash{&device, &about, [] {}, &opener};
};

TEST_F(DialogLook, SplashTextsInPlace)
{
    expectLabelsDrawn(splash, kSplashLabels, std::size(kSplashLabels));
    expectTextsFit(splash);
}

TEST_F(DialogLook, AboutTextsInPlace)
{
    expectLabelsDrawn(about, kAboutLabels, std::size(kAboutLabels));
    expectTextsFit(about);
}

TEST_F(DialogLook, PlayButtonReadsOnItsFace)
{
    auto* play = splash.findChild<QPushButton*>(QStringLiteral("Puls_Play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->geometry(), QRect(102, 258, 65, 25));
    EXPECT_EQ(play->text(), QStringLiteral("- PLAY -"));
    EXPECT_TRUE(play->font().bold());
    // Keeps 6 pixels of the width free for the button's edges: at 65 wide, the caption may take
    // 59.
    EXPECT_LE(QFontMetrics(play->font()).horizontalAdvance(play->text()), play->width() - 6);
    // The caption must stand out from the face it is drawn on.
    const QPalette& p = play->palette();
    // The difference is signed, so the caption must be the lighter of the two; dark text on a
    // light face fails however strong the contrast.
    EXPECT_GT(p.color(QPalette::ButtonText).lightness() - p.color(QPalette::Button).lightness(), 120);
}

TEST_F(DialogLook, BannerFrameIsLitTopLeftAndShadedBottomRight)
{
    const QImage image = about.grab().toImage();
    // The right edge is column 264 and the bottom edge row 92, since QRect counts its last pixel
    // as inside. The samples sit 40 pixels along each edge, clear of the corners where light and
    // shade meet.
    const QRect frame(9, 9, 256, 84);
    const auto light = [&](int x, int y) { return qGray(image.pixel(x, y)); };
    EXPECT_GT(light(frame.left() + 40, frame.top()), light(frame.left() + 40, frame.bottom()));
    EXPECT_GT(light(frame.left(), frame.top() + 40), light(frame.right(), frame.top() + 40));
    // The shaded side must still be drawn, not merely be the window's black.
    EXPECT_GT(light(frame.right(), frame.top() + 40), 0);
}

#ifdef QUILLFIN_HAVE_ASSETS
TEST_F(DialogLook, PicturesComeFromTheEmbeddedArtwork)
{
    const struct {
        const QWidget* window;
        const char* name;
        QSize size;
    } cases[] = {{&splash, "Im_Piccina", {200, 119}}, {&about, "Im_Foto", {252, 84}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* picture = c.window->findChild<QLabel*>(QString::fromLatin1(c.name));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixmap().size(), c.size);
        // With label and pixmap the same size, the picture is neither cropped nor padded.
        EXPECT_EQ(picture->size(), c.size);
    }
}
#endif

}  // namespace
