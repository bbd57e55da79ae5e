// Looks: what the pointer shows over each element of the device window, the cursor and the
// hint, and the drawing rules of the elements' pictures. Elements are the catalogue's.
#pragma once

#include "lcd/Catalogue.h"

#include <optional>
#include <string_view>

namespace quillfin::face {

// Platform-neutral cursor shapes; each frontend maps them to its own.
enum class Cursor { Arrow, Hand, Help };

struct Look {
    Cursor cursor = Cursor::Arrow;
    std::string_view hint;
};

// The look of an element; nothing for the elements that keep the arrow and give no hint.
std::optional<Look> lookOf(lcd::Element element);

// Whether an element of the kind has a picture of its own: the alarm area and the overlay
// only take the pointer, and a digit place borrows a glyph's.
bool hasPicture(lcd::Kind kind);
// Whether the kind's pictures are two-colour, drawn with their white made see-through
// (whatever their corner pixels say) and blown up pixel by pixel at a zoom; the others are
// full-colour, opaque, and drawn at each zoom's own size.
bool whiteIsSeeThrough(lcd::Kind kind);

}  // namespace quillfin::face
