/*
 * Paints made-up element pictures and saves them as PNG files, so that tests can run on pictures
 * with known properties. The catalogue drives it: an element's kind selects the painter, its
 * rectangle gives the size and its index seeds the colour or stripes, which makes the output the
 * same on every run.
 */
#include "StandInPictures.h"

#include "lcd/Catalogue.h"

#include <QColor>
#include <QImage>

namespace quillfin::app::testing {

using lcd::Element;
using lcd::Kind;

namespace {

QImage face()
{
    // Red stays within 20 to 219, green within 30 to 219 and blue within 40 to 219, so no channel
    // reaches 0 or 255.
    QImage img(lcd::kWindowWidth, lcd::kWindowHeight, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(20 + (x * 7) % 200, 30 + (y * 5) % 190, 40 + ((x + y) * 3) % 180));
    }
    return img;
}

QImage button(const lcd::Rect& r, int seed)
{
    QImage img(r.width, r.height, QImage::Format_RGB32);
    img.fill(QColor::fromHsv((seed * 47) % 360, 200, 230));
    return img;
}

QImage twoColour(const lcd::Rect& r, int seed, bool blackCorner)
{
    QImage img(r.width, r.height, QImage::Format_Mono);
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The period is 3, 4 or 5. With seed 4 it is 4: pixel (0,0) gives 4 % 4 = 0 and is black,
    // (1,0) gives 1 and is white.
    const int period = 3 + seed % 3;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x)
            img.setPixel(x, y, (x + y + seed) % period == 0 ? 0 : 1);
    }
    // Comes after the stripes, which could otherwise leave either colour in this corner.
    img.setPixel(0, r.height - 1, blackCorner ? 0 : 1);
    return img;
}

bool hasBlackCorner(Element e)
{
    return e == Element::Im_GameA || e == Element::Im_GameB || e == Element::Im_TimeAM || e == Element::Im_TimePM;
}

}  // namespace

bool writeStandInPictures(const QString& folder)
{
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        const int seed = lcd::index(e.id);
        QImage img;
        switch (e.kind) {
        case Kind::Face: img = face(); break;
        case Kind::Button: img = button(e.rect, seed); break;
        case Kind::Segment:
        case Kind::Glyph: img = twoColour(e.rect, seed, hasBlackCorner(e.id)); break;
        // Goes on to the next element; a break would reach save() with a null image, which fails
        // and would end the whole run.
        default: continue;
        }
        const QString name = QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size()));
        if (!img.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
            return false;
    }
    return true;
}

}  // namespace quillfin::app::testing
