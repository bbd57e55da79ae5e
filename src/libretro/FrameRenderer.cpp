/*
 * Keeps a pixel buffer of the whole window at the current zoom and redraws only the parts marked
 * as changed. invalidate() collects rectangles in device pixels, and render() runs the draw list
 * once for each of them, clipping every picture to the rectangle, then empties the list.
 * Coordinates are multiplied by the zoom only when pixels are written. Pictures that are absent or
 * of the wrong size are skipped without an error; complete() is the way to find that out
 * beforehand.
 */
#include "libretro/FrameRenderer.h"

#include "face/DrawList.h"
#include "face/Placement.h"

#include <algorithm>

namespace quillfin::libretro {

namespace {

// Rectangles that do not meet give a width or height of 0, never a negative one, so loops over the
// result simply do not run.
lcd::Rect overlap(const lcd::Rect& a, const lcd::Rect& b)
{
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

constexpr lcd::Rect kWindow{0, 0, lcd::kWindowWidth, lcd::kWindowHeight};

}  // namespace

FrameRenderer::FrameRenderer(const ArtPack& art) : art_(art)
{
    setZoom(1);
}

void FrameRenderer::setZoom(int zoom)
{
    // The zoom is set first because width() and height() below are computed from it.
    zoom_ = face::Placement::clampZoom(zoom);
    pixels_.assign(static_cast<std::size_t>(width()) * height(), 0);
    opaque_.assign(lcd::kElementCount, {});
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        const ArtPack::Item* p = art_.atZoom(e.name, zoom_);
        // A picture that fails this test leaves its entry empty, which opaque() takes as nothing
        // to draw.
        if (!p || p->kind != ArtPack::Kind::Rgb || p->width != e.rect.width * zoom_
            || p->height != e.rect.height * zoom_)
            continue;
        opaque_[static_cast<std::size_t>(lcd::index(e.id))] = ArtPack::xrgb(*p);
    }
    invalidateAll();
}

void FrameRenderer::invalidate(const lcd::Rect& r)
{
    // Clipping to the window keeps every later write inside the pixel buffer.
    lcd::Rect clipped = overlap(r, kWindow);
    if (clipped.width <= 0 || clipped.height <= 0)
        return;
    // The pictures of one change overlap (a fisherman's body, legs and rod): overlapping
    // rectangles are joined, so that no pixel is drawn twice for one frame.
    for (std::size_t i = 0; i < dirty_.size();) {
        if (dirty_[i].intersects(clipped)) {
            const lcd::Rect& d = dirty_[i];
            const int left = std::min(d.left, clipped.left), top = std::min(d.top, clipped.top);
            // The join is the bounding box of both: 0,0 sized 10x10 and 5,5 sized 10x10 become 0,0
            // sized 15x15. It is computed before the erase, which would invalidate d.
            clipped = {left, top, std::max(d.right(), clipped.right()) - left,
                       std::max(d.bottom(), clipped.bottom()) - top};
            dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
            // The grown rectangle may now meet ones already passed over, so the search starts
            // again. When it ends, no two rectangles in the list intersect.
            i = 0;
        } else {
            ++i;
        }
    }
    dirty_.push_back(clipped);
}

void FrameRenderer::invalidateAll()
{
    dirty_.assign(1, kWindow);
}

bool FrameRenderer::render(const lcd::Lcd& lcd)
{
    if (dirty_.empty())
        return false;
    // A change touches a few small rectangles; drawing each on its own is cheaper than their
    // bounding box, which may span the LCD.
    for (const lcd::Rect& area : dirty_)
        repaint(lcd, area);
    dirty_.clear();
    return true;
}

// Pictures are drawn in the order the draw list gives them, so a later one covers an earlier one
// where they overlap.
void FrameRenderer::repaint(const lcd::Lcd& lcd, const lcd::Rect& area)
{
    face::forEachDraw(lcd, [&](const face::Draw& d) {
        if (!d.at.intersects(area))
            return;
        const std::string_view name = lcd::kCatalogue[static_cast<std::size_t>(lcd::index(d.picture))].name;
        if (d.seeThroughWhite)
            ink(art_.find(name), d.at, area);
        else
            opaque(d.picture, d.at, area);
    });
}

// A full-colour picture drawn at the zoom's size, covering its rectangle.
void FrameRenderer::opaque(lcd::Element e, const lcd::Rect& at, const lcd::Rect& area)
{
    const int z = zoom_;
    const std::vector<std::uint32_t>& picture = opaque_[static_cast<std::size_t>(lcd::index(e))];
    if (picture.empty())
        return;
    const lcd::Rect o = overlap(at, area);
    const int w = width();
    const int pw = at.width * z;
    for (int y = o.top * z; y < o.bottom() * z; ++y) {
        // The cached picture is already at zoom size, so offsets into it are scaled too: at zoom
        // 2, with at.left 10 and o.left 12, each row starts 4 pixels in.
        const std::uint32_t* src =
            picture.data() + static_cast<std::size_t>(y - at.top * z) * pw + (o.left - at.left) * z;
        std::copy_n(src, o.width * z, pixels_.data() + static_cast<std::size_t>(y) * w + o.left * z);
    }
}

// A one-bit picture: its ink black, its white see-through, each pixel a zoom-sized square.
void FrameRenderer::ink(const ArtPack::Item* picture, const lcd::Rect& at, const lcd::Rect& area)
{
    const int z = zoom_;
    if (!picture || picture->kind != ArtPack::Kind::Mono || picture->width != at.width || picture->height != at.height)
        return;
    const lcd::Rect o = overlap(at, area);
    const int w = width();
    for (int y = o.top; y < o.bottom(); ++y) {
        const std::uint8_t* src = picture->bytes.data() + static_cast<std::size_t>(y - at.top) * at.width;
        for (int x = o.left; x < o.right(); ++x) {
            // A zero byte writes nothing, so what was drawn beneath stays visible.
            if (!src[x - at.left])
                continue;
            // At zoom 3, device pixel x 5, y 2 fills buffer columns 15 to 17 of rows 6 to 8.
            for (int dy = 0; dy < z; ++dy)
                std::fill_n(pixels_.data() + static_cast<std::size_t>(y * z + dy) * w + x * z, z, 0u);
        }
    }
}

// Applies the same kind and size tests as the drawing code, so a pack that passes has none of
// these pictures skipped.
bool FrameRenderer::complete(const ArtPack& art)
{
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        if (e.kind == lcd::Kind::Face || e.kind == lcd::Kind::Button) {
            for (int z = face::Placement::kMinZoom; z <= face::Placement::kMaxZoom; ++z) {
                const ArtPack::Item* p = art.atZoom(e.name, z);
                if (!p || p->kind != ArtPack::Kind::Rgb || p->width != e.rect.width * z
                    || p->height != e.rect.height * z)
                    return false;
            }
        } else if (e.kind == lcd::Kind::Segment || e.kind == lcd::Kind::Glyph) {
            // One-bit pictures are needed at device size only, since ink() enlarges them itself.
            const ArtPack::Item* p = art.find(e.name);
            if (!p || p->kind != ArtPack::Kind::Mono || p->width != e.rect.width || p->height != e.rect.height)
                return false;
        }
    }
    return true;
}

}  // namespace quillfin::libretro
