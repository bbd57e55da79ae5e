/*
 * Asks the X server for its current cursor image over a short-lived connection and prints size,
 * hot spot and a pixel hash into one line, which stays empty if any step gives nothing.
 */
#include "XCursorShape.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>

namespace quillfin::e2e {

std::string XCursorShape::current()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    int event = 0;
    int error = 0;
    std::string line;
    if (XFixesQueryExtension(display, &event, &error)) {
        if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
            // FNV-1a over the pixels (Xlib hands each one in an unsigned long).
            std::uint64_t digest = 14695981039346656037ull;
            // Widened before multiplying, so the product is not computed in the narrower type of
            // the image's fields.
            const std::size_t count = static_cast<std::size_t>(image->width) * image->height;
            for (std::size_t i = 0; i < count; ++i)
                digest = (digest ^ (image->pixels[i] & 0xffffffffu)) * 1099511628211ull;
            char text[96];
            std::snprintf(text, sizeof text, "%ux%u hot %u,%u pixels %016llx", image->width, image->height, image->xhot,
                          image->yhot, static_cast<unsigned long long>(digest));
            line = text;
            // The image is Xlib's allocation, released once the text is copied.
            XFree(image);
        }
    }
    XCloseDisplay(display);
    return line;
}

}  // namespace quillfin::e2e
