/*
 * Checks the element count at compile time and finds elements by exact name, giving nullopt for an
 * unknown one.
 */
#include "lcd/Catalogue.h"

namespace quillfin::lcd {

static_assert(kElementCount == 1 + 5 + 56 + 4 + 10 + 1, "face, buttons, segments, places, glyphs, overlay");

std::optional<Element> elementNamed(std::string_view name)
{
    for (const ElementInfo& e : kCatalogue) {
        if (e.name == name)
            return e.id;
    }
    return std::nullopt;
}

}  // namespace quillfin::lcd
