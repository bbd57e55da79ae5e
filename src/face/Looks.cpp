/*
 * Answers from a small table and fixed rules, with no state between calls. forEachDraw asks
 * hasPicture first and whiteIsSeeThrough only for kinds that pass.
 */
#include "face/Looks.h"

namespace quillfin::face {

using lcd::Element;
using lcd::Kind;

namespace {

struct ElementLook {
    Element element;
    Look look;
};

constexpr ElementLook kLooks[] = {
    {Element::Puls_Time, {Cursor::Hand, "Click to view current time (hold to view alarm time)"}},
    {Element::Puls_ACL, {Cursor::Hand, "Click to reset game"}},
    {Element::Puls_Left, {Cursor::Help, "Use left arrow key to start/move left"}},
    {Element::Puls_Right, {Cursor::Help, "Use right arrow key to start/move right"}},
    {Element::Puls_Alarm, {Cursor::Help, "Button disabled"}},
};

}  // namespace

std::optional<Look> lookOf(Element element)
{
    for (const ElementLook& l : kLooks) {
        if (l.element == element)
            return l.look;
    }
    // Elements without a row, the face among them, end here.
    return std::nullopt;
}

bool hasPicture(Kind kind)
{
    // DigitPlace is absent: forEachDraw handles it earlier, drawing the glyph's picture at the
    // place's rectangle.
    return kind == Kind::Face || kind == Kind::Button || kind == Kind::Segment || kind == Kind::Glyph;
}

bool whiteIsSeeThrough(Kind kind)
{
    return kind == Kind::Segment || kind == Kind::Glyph;
}

}  // namespace quillfin::face
