#include "app/ToQRect.h"
#include "lcd/Catalogue.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace quillfin::lcd;

namespace {

QImage load(std::string_view name)
{
    return QImage(QStringLiteral(":/assets/%1.png").arg(QString::fromLatin1(name.data(), qsizetype(name.size()))));
}

bool isInk(const QImage& image, int x, int y)
{
    return image.pixelIndex(x, y) == 0;
}

struct Average {
    double red, green, blue;  // 0..1
};

Average averageOf(const QImage& image, const QRect& area)
{
    double r = 0, g = 0, b = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    }
    const double n = 255.0 * area.width() * area.height();
    return {r / n, g / n, b / n};
}

}  // namespace

// Every segment and glyph, as the program loads it: its rectangle's size, the LCD palette, some ink.
TEST(LcdPictures, HaveTheirRectangleTheLcdPaletteAndInk)
{
    int checked = 0;
    for (const ElementInfo& e : kCatalogue) {
        if (e.kind != Kind::Segment && e.kind != Kind::Glyph)
            continue;
        SCOPED_TRACE(std::string(e.name));
        const QImage image = load(e.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(e.rect.width, e.rect.height));
        EXPECT_EQ(image.format(), QImage::Format_Mono);
        ASSERT_EQ(image.colorCount(), 2);
        EXPECT_EQ(image.color(0), 0xFF000000u) << "index 0 must be black";
        EXPECT_EQ(image.color(1), 0xFFFFFFFFu) << "index 1 must be white";
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                ink += isInk(image, x, y) ? 1 : 0;
        }
        EXPECT_GT(ink, 0);
        EXPECT_LT(ink, image.width() * image.height()) << "a solid block is not a drawing";
        ++checked;
    }
    EXPECT_EQ(checked, 56 + 10);
}

TEST(LcdPictures, SegmentsLieInsideTheLcdWindow)
{
    for (const ElementInfo& e : kCatalogue) {
        if (e.kind != Kind::Segment && e.kind != Kind::DigitPlace)
            continue;
        EXPECT_TRUE(kLcdArea.contains(e.rect.left, e.rect.top)
                    && kLcdArea.contains(e.rect.right() - 1, e.rect.bottom() - 1))
            << e.name;
    }
}

// Lettering that reaches the bottom-left corner: a player that keys transparency off that
// corner instead of off white would paint these as boxes.
TEST(LcdPictures, LetteringTouchesTheBottomLeftCorner)
{
    for (const Element e : {Element::Im_GameA, Element::Im_GameB, Element::Im_TimeAM, Element::Im_TimePM}) {
        const QImage image = load(info(e).name);
        EXPECT_TRUE(isInk(image, 0, image.height() - 1)) << info(e).name;
        EXPECT_FALSE(isInk(image, image.width() - 1, 0)) << info(e).name;
    }
}

// The seven bars sit at one place in every glyph, so a small box well inside each bar tells
// whether that bar is drawn.
TEST(DigitGlyphs, DrawExactlyTheirBars)
{
    enum Bar { Top, UpperLeft, UpperRight, Middle, LowerLeft, LowerRight, Bottom, BarCount };
    // Boxes in glyph pixels (left, top, width, height), inside the slanted bars.
    const std::array<QRect, BarCount> box = {
        QRect(10, 1, 3, 1),   // top
        QRect(4, 5, 2, 2),    // upper left
        QRect(15, 5, 2, 2),   // upper right
        QRect(8, 9, 3, 2),    // middle
        QRect(2, 13, 2, 2),   // lower left
        QRect(13, 13, 2, 2),  // lower right
        QRect(6, 18, 3, 2),   // bottom
    };
    //                                         T  UL UR M  LL LR B
    const std::array<std::array<bool, BarCount>, 10> bars = {{
        {1, 1, 1, 0, 1, 1, 1},  // 0
        {0, 0, 1, 0, 0, 1, 0},  // 1
        {1, 0, 1, 1, 1, 0, 1},  // 2
        {1, 0, 1, 1, 0, 1, 1},  // 3
        {0, 1, 1, 1, 0, 1, 0},  // 4
        {1, 1, 0, 1, 0, 1, 1},  // 5
        {1, 1, 0, 1, 1, 1, 1},  // 6
        {1, 0, 1, 0, 0, 1, 0},  // 7
        {1, 1, 1, 1, 1, 1, 1},  // 8
        {1, 1, 1, 1, 0, 1, 1},  // 9
    }};
    for (int digit = 0; digit < 10; ++digit) {
        const QImage glyph = load(info(glyphElement(digit)).name);
        ASSERT_EQ(glyph.size(), QSize(19, 20));
        for (int bar = 0; bar < BarCount; ++bar) {
            int inked = 0;
            const QRect& b = box[std::size_t(bar)];
            for (int y = b.top(); y <= b.bottom(); ++y) {
                for (int x = b.left(); x <= b.right(); ++x)
                    inked += isInk(glyph, x, y) ? 1 : 0;
            }
            if (bars[std::size_t(digit)][std::size_t(bar)])
                EXPECT_EQ(inked, b.width() * b.height()) << "digit " << digit << " lacks bar " << bar;
            else
                EXPECT_EQ(inked, 0) << "digit " << digit << " has stray bar " << bar;
        }
    }
}

TEST(FacePicture, IsFullColourAtWindowSize)
{
    const QImage face = load("Im_Base");
    ASSERT_EQ(face.size(), QSize(kWindowWidth, kWindowHeight));
    EXPECT_FALSE(face.format() == QImage::Format_Mono || face.format() == QImage::Format_Indexed8
                 || face.format() == QImage::Format_Grayscale8);
    // Casing blue, panel white, keys orange, LCD grey-green: spot the hues where they belong.
    EXPECT_GT(qBlue(face.pixel(10, 160)), qRed(face.pixel(10, 160)) + 40) << "casing";
    EXPECT_GT(qGray(face.pixel(35, 150)), 230) << "left panel";
    const QRgb lcd = face.pixel(330, 200);
    EXPECT_TRUE(qGreen(lcd) > 120 && qRed(lcd) < 220) << "LCD background";
}

// Hiding a key picture reveals the face's own drawing of that key, which must look pressed.
TEST(ButtonPictures, CoverALighterPressedKeyOnTheFace)
{
    const QImage face = load("Im_Base");
    for (const Element e : {Element::Puls_Time, Element::Puls_Left, Element::Puls_Right}) {
        SCOPED_TRACE(std::string(info(e).name));
        const QImage released = load(info(e).name);
        ASSERT_EQ(released.size(), QSize(rectOf(e).width, rectOf(e).height));
        const Average up = averageOf(released, released.rect());
        const Average down = averageOf(face, quillfin::app::toQRect(rectOf(e)));
        EXPECT_NEAR(up.red, 0.92, 0.03);
        EXPECT_NEAR(up.green, 0.51, 0.03);
        EXPECT_NEAR(up.blue, 0.26, 0.03);
        EXPECT_NEAR(down.red, 0.94, 0.03);
        EXPECT_NEAR(down.green, 0.62, 0.03);
        EXPECT_NEAR(down.blue, 0.35, 0.03);
        EXPECT_GT(down.green, up.green + 0.05);
        EXPECT_GT(down.blue, up.blue + 0.05);
    }
}

TEST(ButtonPictures, AclHoleIsDarkWhenPressedAndOrangeWhenReleased)
{
    const QImage face = load("Im_Base");
    const QImage released = load("Puls_ACL");
    const Rect r = rectOf(Element::Puls_ACL);
    ASSERT_EQ(released.size(), QSize(r.width, r.height));
    const QRect centre(4, 4, 3, 3);
    const Average down = averageOf(face, centre.translated(r.left, r.top));
    const Average up = averageOf(released, centre);
    EXPECT_LT(down.red + down.green + down.blue, 0.6) << "pressed hole is dark";
    EXPECT_GT(up.red, up.green + 0.1) << "released centre is brownish orange";
    EXPECT_GT(up.green, up.blue);
    // The picture's rim matches the face around it, so the hole does not jump when pressed.
    for (const QPoint p : {QPoint(0, 0), QPoint(10, 0), QPoint(0, 10), QPoint(10, 10)})
        EXPECT_EQ(released.pixel(p), face.pixel(p + QPoint(r.left, r.top)));
}

TEST(OtherPictures, HaveTheirSizes)
{
    const struct {
        const char* name;
        QSize size;
    } cases[] = {
        {"icon-16", {16, 16}},    {"icon-24", {24, 24}},      {"icon-32", {32, 32}},
        {"icon-48", {48, 48}},    {"icon-64", {64, 64}},      {"icon-128", {128, 128}},
        {"icon-256", {256, 256}}, {"Im_Piccina", {200, 119}}, {"Im_Foto", {252, 84}},
    };
    for (const auto& c : cases) {
        const QImage image = load(c.name);
        EXPECT_EQ(image.size(), c.size) << c.name;
    }
}
