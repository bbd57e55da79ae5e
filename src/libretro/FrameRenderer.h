// FrameRenderer: the device's picture as the frontend is handed it, XRGB8888 at a whole zoom,
// drawn from the embedded pictures by the face's draw list: the face and buttons from their
// pictures drawn at that zoom, the one-bit segments and digits blown up pixel by pixel.
// Rectangles are device pixels; the buffer's pixels are device pixels times the zoom. Only
// what changed since the last frame is drawn again. One thread: the frontend's.
#pragma once

#include "lcd/Catalogue.h"
#include "lcd/Lcd.h"
#include "libretro/ArtPack.h"

#include <cstdint>
#include <vector>

namespace quillfin::libretro {

class FrameRenderer {
public:
    explicit FrameRenderer(const ArtPack& art);

    // A new zoom (1 to 4) draws everything afresh at the next render.
    void setZoom(int zoom);
    int zoom() const { return zoom_; }
    int width() const { return lcd::kWindowWidth * zoom_; }
    int height() const { return lcd::kWindowHeight * zoom_; }
    std::size_t pitchBytes() const { return static_cast<std::size_t>(width()) * 4; }

    // This rectangle's look changed.
    void invalidate(const lcd::Rect& r);
    void invalidateAll();
    // Draws what was invalidated; returns whether anything was.
    bool render(const lcd::Lcd& lcd);
    const std::uint32_t* pixels() const { return pixels_.data(); }

    // Whether every picture the draw list can ask for is in the pack, at every zoom.
    static bool complete(const ArtPack& art);

private:
    void repaint(const lcd::Lcd& lcd, const lcd::Rect& area);
    void opaque(lcd::Element e, const lcd::Rect& at, const lcd::Rect& area);
    void ink(const ArtPack::Item* picture, const lcd::Rect& at, const lcd::Rect& area);

    const ArtPack& art_;
    int zoom_ = 1;
    std::vector<std::uint32_t> pixels_;
    // The face and buttons at the zoom as XRGB rows, made once per zoom so that a repaint only
    // copies them; by catalogue index, empty for the other elements.
    std::vector<std::vector<std::uint32_t>> opaque_;
    std::vector<lcd::Rect> dirty_;
};

}  // namespace quillfin::libretro
