/*
 * Builds preview screens from the face and the generated pictures, held in a hash by element name.
 * compose draws the buttons onto a copy of the face, then walks the catalogue and stamps the lit
 * segments and the digits at their rectangles. The static lists name the segments to light and are
 * meant as its first argument. Together the four lists cover every segment: the eight that
 * allSegmentsScreen leaves out each appear in one of the others.
 */
#include "Previews.h"

#include "app/ToQRect.h"
#include "lcd/Catalogue.h"

#include <QPainter>

#include <utility>

namespace quillfin::assetgen {

using lcd::Element;
using lcd::Kind;

namespace {

QString nameOf(Element e)
{
    const auto name = lcd::info(e).name;
    // The length is passed along, so the name need not end in a zero byte.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QRect rectOf(const QString& name)
{
    // The name must be one the catalogue knows, because the result is dereferenced at once.
    const auto e = lcd::elementNamed(name.toStdString());
    return app::toQRect(lcd::rectOf(*e));
}

}  // namespace

Previews::Previews(QImage face, QHash<QString, QImage> pictures)
    : face_(std::move(face)),
      pictures_(std::move(pictures))
{}

void Previews::stamp(QImage& target, const QString& name, const QString& at) const
{
    // The picture's name and the place's name are separate because a digit glyph is drawn at the
    // rectangle of its digit place. A name without a picture yields a null image of height 0, and
    // nothing is drawn.
    const QImage& mono = pictures_[name];
    const QPoint origin = rectOf(at).topLeft();
    for (int y = 0; y < mono.height(); ++y) {
        for (int x = 0; x < mono.width(); ++x) {
            // Index 0 is ink; other pixels leave the target as it is, which makes white
            // see-through.
            if (mono.pixelIndex(x, y) == 0)
                target.setPixel(origin.x() + x, origin.y() + y, qRgb(0, 0, 0));
        }
    }
}

QImage Previews::compose(const QStringList& lit, const std::array<int, 4>& digits) const
{
    // setPixel needs a direct-colour format here to take an RGB value; face_ itself stays
    // unchanged.
    QImage screen = face_.convertToFormat(QImage::Format_RGB32);
    {
        // The inner block ends the painter before stamp writes to the same image directly.
        QPainter painter(&screen);
        for (const lcd::ElementInfo& e : lcd::kCatalogue) {
            if (e.kind == Kind::Button && pictures_.contains(nameOf(e.id)))
                painter.drawImage(QPoint(e.rect.left, e.rect.top), pictures_[nameOf(e.id)]);
        }
    }
    // Stacking order is catalogue order; digit places take their turn like the segments.
    int place = 0;
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        const QString name = nameOf(e.id);
        if (e.kind == Kind::Segment && lit.contains(name))
            stamp(screen, name, name);
        if (e.kind == Kind::DigitPlace) {
            // The place advances even for an empty digit, so {-1, 1, 2, 3} leaves the first place
            // blank and puts 1 in the second.
            const int digit = digits[std::size_t(place++)];
            if (digit >= 0)
                stamp(screen, nameOf(lcd::glyphElement(digit)), name);
        }
    }
    return screen;
}

QStringList Previews::allSegmentsScreen()
{
    // Matched by exact name: a name here that the catalogue lacks would leave nothing out.
    const QStringList dark = {QStringLiteral("Im_TimePM"),   QStringLiteral("Im_GameA"),
                              QStringLiteral("Im_GameB"),    QStringLiteral("Im_Fish32"),
                              QStringLiteral("Im_Fish32A"),  QStringLiteral("Im_Fish1Got"),
                              QStringLiteral("Im_Fish2Got"), QStringLiteral("Im_Fish3Got")};
    QStringList lit;
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        if (e.kind == Kind::Segment && !dark.contains(nameOf(e.id)))
            lit << nameOf(e.id);
    }
    return lit;
}

QStringList Previews::gameScreen()
{
    // The order within a list has no effect, since compose follows the catalogue and only asks
    // whether a name is present.
    return {QStringLiteral("Im_Man2"),   QStringLiteral("Im_Man2A"),  QStringLiteral("Im_Stick1"),
            QStringLiteral("Im_Stick2"), QStringLiteral("Im_Stick3"), QStringLiteral("Im_Fish0"),
            QStringLiteral("Im_Fish12"), QStringLiteral("Im_Fish23"), QStringLiteral("Im_Fish34"),
            QStringLiteral("Im_Crab1"),  QStringLiteral("Im_Crab1A"), QStringLiteral("Im_GameA"),
            QStringLiteral("Im_TimePP"), QStringLiteral("Im_Note"),   QStringLiteral("Im_Miss1")};
}

QStringList Previews::catchScreen()
{
    // Lights five of the segments missing from allSegmentsScreen: the three Got fish, Im_GameB and
    // Im_TimePM.
    return {QStringLiteral("Im_Man1"),     QStringLiteral("Im_Man1B"),    QStringLiteral("Im_Man1C"),
            QStringLiteral("Im_Fish1Got"), QStringLiteral("Im_Man2"),     QStringLiteral("Im_Man2A"),
            QStringLiteral("Im_Man2C"),    QStringLiteral("Im_Fish2Got"), QStringLiteral("Im_Man3"),
            QStringLiteral("Im_Man3B"),    QStringLiteral("Im_Man3C"),    QStringLiteral("Im_Fish3Got"),
            QStringLiteral("Im_GameB"),    QStringLiteral("Im_TimePM"),   QStringLiteral("Im_TimePP"),
            QStringLiteral("Im_Miss1"),    QStringLiteral("Im_Miss2")};
}

QStringList Previews::biteScreen()
{
    // Adds Im_Fish32 and Im_Fish32A, also missing there; gameScreen supplies the last one,
    // Im_GameA.
    return {QStringLiteral("Im_Man1"),    QStringLiteral("Im_Man1B"),   QStringLiteral("Im_Stick1A"),
            QStringLiteral("Im_Stick2A"), QStringLiteral("Im_Stick3A"), QStringLiteral("Im_Fish13"),
            QStringLiteral("Im_Fish24"),  QStringLiteral("Im_Fish35"),  QStringLiteral("Im_Fish11A"),
            QStringLiteral("Im_Fish11B"), QStringLiteral("Im_Fish32"),  QStringLiteral("Im_Fish32A"),
            QStringLiteral("Im_Fish32B"), QStringLiteral("Im_Fish21"),  QStringLiteral("Im_Crab1"),
            QStringLiteral("Im_Crab1B"),  QStringLiteral("Im_Crab2"),   QStringLiteral("Im_Crab2A"),
            QStringLiteral("Im_Crab3"),   QStringLiteral("Im_Crab3B")};
}

}  // namespace quillfin::assetgen
