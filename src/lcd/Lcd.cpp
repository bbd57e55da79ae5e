/*
 * Holds what each element shows and reports a change to the listener only when a value really
 * differs, so callers may set the same state repeatedly without causing repaints.
 */
#include "lcd/Lcd.h"

namespace quillfin::lcd {

Lcd::Lcd()
{
    glyph_.fill(kNoGlyph);
    for (const ElementInfo& e : kCatalogue) {
        // Segments start dark and glyph sources hidden; everything else is shown.
        shown_[static_cast<std::size_t>(e.id)] = e.kind != Kind::Segment && e.kind != Kind::Glyph;
    }
    // Each glyph source carries its own digit; the digit places stay at kNoGlyph until setPicture
    // fills them.
    for (int d = 0; d <= 9; ++d)
        glyph_[static_cast<std::size_t>(glyphElement(d))] = static_cast<signed char>(d);
}

void Lcd::setLit(Element e, bool lit)
{
    bool& s = shown_[static_cast<std::size_t>(e)];
    if (s == lit)
        return;
    s = lit;
    changed(e);
}

void Lcd::setPicture(Element place, int glyph)
{
    signed char& g = glyph_[static_cast<std::size_t>(place)];
    if (g == glyph)
        return;
    g = static_cast<signed char>(glyph);
    changed(place);
}

std::string Lcd::describeLit() const
{
    std::string out;
    for (const ElementInfo& e : kCatalogue) {
        // Faces, buttons and hidden glyph sources are left out, as are dark segments and unlit
        // places.
        if ((e.kind != Kind::Segment && e.kind != Kind::DigitPlace) || !lit(e.id))
            continue;
        if (!out.empty())
            out += ' ';
        out += e.name;
        if (e.kind == Kind::DigitPlace) {
            const int g = picture(e.id);
            out += '=';
            out += g == kNoGlyph ? '_' : static_cast<char>('0' + g);
        }
    }
    return out;
}

}  // namespace quillfin::lcd
