/*
 * Reads the device's LCD from screenshots by comparing pixels with the pictures the program draws.
 * The constructor turns the catalogue's pictures into lists of window pixels once, and every
 * reading then samples a shot at those pixels, shifted by the shot's origin. Segment readings go
 * through share() and its two thresholds, digit readings through a best match of ten glyphs, and
 * the fisherman, misses and bite readings are built on lit(). Nothing changes after construction,
 * so readings don't depend on the order of calls.
 */
#include "LcdReader.h"

#include <QColor>

#include <stdexcept>

namespace quillfin::e2e {

namespace {

using lcd::Element;
using lcd::Kind;

// Between the two shares an element is neither lit nor dark, so a test waiting for one state is
// not satisfied by a half-drawn picture.
constexpr double kLitShare = 0.9;
constexpr double kDarkShare = 0.2;
// Of the pixels a place can show, this many may disagree with the best glyph.
constexpr double kDigitTolerance = 0.08;

// Indexed by place - 1, as places_ is, so the order must stay that of places 1 to 4.
constexpr std::array kPlaces = {Element::Im_NumPos1, Element::Im_NumPos2, Element::Im_NumPos3, Element::Im_NumPos4};

QImage picture(std::string_view name)
{
    const QString path =
        QStringLiteral(":/assets/%1.png").arg(QLatin1String(name.data(), static_cast<qsizetype>(name.size())));
    QImage image(path);
    if (image.isNull())
        throw std::runtime_error("missing picture " + path.toStdString());
    return image.convertToFormat(QImage::Format_RGB32);
}

bool pictureBlack(QRgb p)
{
    return qGray(p) < 128;
}

// The segments are drawn pure black; the face's own darkest shades stay well above this.
bool nearBlack(QRgb p)
{
    return qRed(p) <= 60 && qGreen(p) <= 60 && qBlue(p) <= 60;
}

bool drawnOnLcd(Kind k)
{
    return k == Kind::Segment;
}

}  // namespace

const LcdReader& LcdReader::instance()
{
    static const LcdReader reader;
    return reader;
}

// Needs separate passes: cover must be complete for the whole catalogue before a pixel can be
// called an element's own, and the digit places reuse those counts. Throws on a missing or wrongly
// sized picture.
LcdReader::LcdReader()
{
    const QImage face = picture("Im_Base");
    // How many pictures blacken each window pixel, the digit places counted as any glyph.
    std::vector<int> cover(static_cast<std::size_t>(lcd::kWindowWidth * lcd::kWindowHeight), 0);
    // Not range-checked: each catalogue rectangle must lie inside the window.
    auto at = [&](QPoint p) -> int& { return cover[static_cast<std::size_t>(p.y() * lcd::kWindowWidth + p.x())]; };

    std::array<QImage, 10> glyphs;
    for (int d = 0; d < 10; ++d)
        glyphs[static_cast<std::size_t>(d)] = picture(lcd::info(lcd::glyphElement(d)).name);

    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        Mask& mask = masks_[static_cast<std::size_t>(lcd::index(e.id))];
        if (drawnOnLcd(e.kind)) {
            const QImage img = picture(e.name);
            if (img.size() != QSize(e.rect.width, e.rect.height))
                throw std::runtime_error("picture size differs from the catalogue: " + std::string(e.name));
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (pictureBlack(img.pixel(x, y)))
                        mask.black.emplace_back(e.rect.left + x, e.rect.top + y);
        } else if (e.kind == Kind::DigitPlace) {
            for (int y = 0; y < e.rect.height; ++y)
                for (int x = 0; x < e.rect.width; ++x)
                    for (const QImage& g : glyphs)
                        if (pictureBlack(g.pixel(x, y))) {
                            mask.black.emplace_back(e.rect.left + x, e.rect.top + y);
                            // One entry per pixel, however many glyphs blacken it; otherwise the
                            // place would count against itself in cover and the pixel would not
                            // pass as its own.
                            break;
                        }
        }
        for (QPoint p : mask.black)
            ++at(p);
    }

    // Where the face itself is this dark, the screen reads black whether or not the segment is
    // drawn, so the pixel tells nothing.
    auto shared = [&](QPoint p) { return nearBlack(face.pixel(p)); };
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        Mask& mask = masks_[static_cast<std::size_t>(lcd::index(e.id))];
        for (QPoint p : mask.black)
            if (at(p) == 1 && !shared(p))
                mask.exclusive.push_back(p);
        // A picture wholly covered by others can only be judged on all its pixels.
        if (mask.exclusive.empty())
            mask.exclusive = mask.black;
    }

    for (int place = 1; place <= 4; ++place) {
        const Element e = kPlaces[static_cast<std::size_t>(place - 1)];
        const lcd::Rect r = lcd::rectOf(e);
        PlaceMask& pm = places_[static_cast<std::size_t>(place - 1)];
        for (QPoint p : masks_[static_cast<std::size_t>(lcd::index(e))].black) {
            if (at(p) != 1 || shared(p))
                continue;  // another element or the face can blacken it: not the digit's to say
            // pixels and the ten glyphBlack lists grow together: entry i of each speaks of the
            // same pixel, which digit() relies on.
            pm.pixels.push_back(p);
            for (int d = 0; d < 10; ++d)
                pm.glyphBlack[static_cast<std::size_t>(d)].push_back(
                    pictureBlack(glyphs[static_cast<std::size_t>(d)].pixel(p.x() - r.left, p.y() - r.top)));
        }
        if (pm.pixels.empty())
            throw std::runtime_error("digit place without pixels of its own");
    }
}

bool LcdReader::screenBlack(const Shot& shot, QPoint windowPos)
{
    const QPoint p = shot.origin + windowPos;
    // A pixel outside the shot counts as not black, so a device partly off the screen reads as
    // unlit there instead of failing.
    if (!shot.image.rect().contains(p))
        return false;
    return nearBlack(shot.image.pixel(p));
}

double LcdReader::share(const Shot& shot, const std::vector<QPoint>& pixels) const
{
    // Avoids dividing by zero; an element without pixels is then dark and not lit.
    if (pixels.empty())
        return 0.0;
    int black = 0;
    for (QPoint p : pixels)
        black += screenBlack(shot, p) ? 1 : 0;
    return static_cast<double>(black) / static_cast<double>(pixels.size());
}

double LcdReader::blackShare(const Shot& shot, Element e) const
{
    return share(shot, masks_[static_cast<std::size_t>(lcd::index(e))].black);
}

// Judged on all the picture's black pixels, so those blackened by a lit neighbour count in its
// favour; of 100, at least 90 must be black.
bool LcdReader::lit(const Shot& shot, Element e) const
{
    return blackShare(shot, e) >= kLitShare;
}

// Judged on the element's own pixels where it has some, so that a lit neighbour overlapping it
// does not keep it from reading dark.
bool LcdReader::dark(const Shot& shot, Element e) const
{
    return share(shot, masks_[static_cast<std::size_t>(lcd::index(e))].exclusive) <= kDarkShare;
}

// Places run from 1 to 4; at() throws on others.
int LcdReader::digit(const Shot& shot, int place) const
{
    const PlaceMask& pm = places_.at(static_cast<std::size_t>(place - 1));
    std::vector<bool> seen(pm.pixels.size());
    int blackCount = 0;
    for (std::size_t i = 0; i < pm.pixels.size(); ++i) {
        seen[i] = screenBlack(shot, pm.pixels[i]);
        blackCount += seen[i] ? 1 : 0;
    }
    int best = kBlank;
    // Blank is the first candidate, and each black pixel is a mismatch for it. A glyph must do
    // strictly better to replace it, so a tie keeps the blank or the lower digit. With 200 pixels
    // the limit is 16: a best candidate with 10 mismatches is accepted, one with 20 is unreadable.
    int bestMismatch = blackCount;
    for (int d = 0; d < 10; ++d) {
        int mismatch = 0;
        for (std::size_t i = 0; i < seen.size(); ++i)
            mismatch += seen[i] != pm.glyphBlack[static_cast<std::size_t>(d)][i] ? 1 : 0;
        if (mismatch < bestMismatch) {
            bestMismatch = mismatch;
            best = d;
        }
    }
    if (bestMismatch > kDigitTolerance * static_cast<double>(pm.pixels.size()))
        return kUnreadable;
    return best;
}

QString LcdReader::number(const Shot& shot) const
{
    QString text;
    for (int place = 1; place <= 4; ++place) {
        const int d = digit(shot, place);
        text += d == kBlank ? QChar(' ') : d == kUnreadable ? QChar('?') : QChar('0' + d);
    }
    return text;
}

int LcdReader::score(const Shot& shot) const
{
    int value = 0;
    // Place 1 is left out, as a score has three digits: 0, 4, 2 gives 0, then 4, then 42. One
    // negative digit() result makes the whole score -1, so a partial number is not reported.
    for (int place = 2; place <= 4; ++place) {
        const int d = digit(shot, place);
        if (d < 0)
            return -1;
        value = value * 10 + d;
    }
    return value;
}

// For failure messages: elements that are dark are left out, and unclear ones carry their black
// share, which shows how far they are from either threshold.
QString LcdReader::describe(const Shot& shot) const
{
    QString lit;
    QString unclear;
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        if (e.kind != Kind::Segment)
            continue;
        const QString name = QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size()));
        if (this->lit(shot, e.id))
            lit += name + ' ';
        else if (!dark(shot, e.id))
            unclear += QStringLiteral("%1(%2) ").arg(name).arg(blackShare(shot, e.id), 0, 'f', 2);
    }
    return QStringLiteral("number \"%1\"; lit: %2; neither lit nor dark: %3")
        .arg(number(shot), lit.trimmed(), unclear.isEmpty() ? QStringLiteral("none") : unclear.trimmed());
}

int LcdReader::fishermanPlace(const Shot& shot) const
{
    constexpr std::array kMen = {Element::Im_Man1, Element::Im_Man2, Element::Im_Man3};
    int place = 0;
    for (int p = 1; p <= 3; ++p) {
        if (lit(shot, kMen[static_cast<std::size_t>(p - 1)])) {
            // Two men lit at once, as a shot between two drawings may show, give no place. A wait
            // for "not at the old place" therefore also ends on such a shot.
            if (place != 0)
                return 0;
            place = p;
        }
    }
    return place;
}

int LcdReader::missesShown(const Shot& shot) const
{
    int n = 0;
    for (Element m : {Element::Im_Miss1, Element::Im_Miss2, Element::Im_Miss3})
        n += lit(shot, m) ? 1 : 0;
    return n;
}

int LcdReader::lineAboutToBite(const Shot& shot) const
{
    constexpr std::array kHooks = {Element::Im_Fish13, Element::Im_Fish24, Element::Im_Fish35};
    constexpr std::array kBelow = {Element::Im_Fish12, Element::Im_Fish23, Element::Im_Fish34};
    for (const auto& cells : {kHooks, kBelow})
        for (int lane = 1; lane <= 3; ++lane)
            if (lit(shot, cells[static_cast<std::size_t>(lane - 1)]))
                return lane;
    return 0;
}

}  // namespace quillfin::e2e
