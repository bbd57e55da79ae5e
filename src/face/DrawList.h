// DrawList: what the device window shows, bottom first: the face, then every lit element that
// has a picture, a digit place with the glyph it shows. Rectangles are device pixels.
#pragma once

#include "face/Looks.h"
#include "lcd/Lcd.h"

#include <vector>

namespace quillfin::face {

struct Draw {
    lcd::Element picture;  // whose picture is drawn (a glyph, for a digit place)
    lcd::Rect at;          // where, in device pixels: the element's own rectangle
    bool seeThroughWhite;  // the picture's white is not drawn
};

// Calls draw(const Draw&) for each picture in painting order; the face always comes first.
template <typename F> void forEachDraw(const lcd::Lcd& lcd, F&& draw)
{
    for (const lcd::ElementInfo& info : lcd::kCatalogue) {
        if (info.kind != lcd::Kind::Face && !lcd.lit(info.id))
            continue;
        if (info.kind == lcd::Kind::DigitPlace) {
            const int glyph = lcd.picture(info.id);
            if (glyph != lcd::Lcd::kNoGlyph)
                draw(Draw{lcd::glyphElement(glyph), info.rect, true});
        } else if (hasPicture(info.kind)) {
            draw(Draw{info.id, info.rect, whiteIsSeeThrough(info.kind)});
        }
    }
}

std::vector<Draw> drawList(const lcd::Lcd& lcd);

}  // namespace quillfin::face
