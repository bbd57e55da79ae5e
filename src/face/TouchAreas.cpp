#include "face/TouchAreas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace quillfin::face {

namespace {

// [lo, hi) along one axis.
struct Span {
    int lo = 0;
    int hi = 0;
};

bool overlap(Span a, Span b)
{
    return a.lo < b.hi && b.lo < a.hi;
}

using Meets = std::function<bool(std::size_t, std::size_t)>;

// Each key's span of length max(size, its picture's) around its picture, inside [min, max),
// after every earlier key that it meets, or nothing when that cannot be had. Keys are taken in
// the order of their pictures; each is as centred on its picture as the others allow.
std::optional<std::vector<Span>> attempt(const std::vector<Span>& pics, const std::vector<std::size_t>& order, int size,
                                         int min, int max, const Meets& meets)
{
    const std::size_t n = pics.size();
    std::vector<int> len(n);
    for (std::size_t i = 0; i < n; ++i)
        len[i] = std::max(size, pics[i].hi - pics[i].lo);
    // The earliest and the latest start of each span; both are placements that work.
    std::vector<int> first(n);
    std::vector<int> last(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        int start = std::max(min, pics[i].hi - len[i]);
        for (std::size_t q = 0; q < k; ++q) {
            if (meets(i, order[q]))
                start = std::max(start, first[order[q]] + len[order[q]]);
        }
        if (start > pics[i].lo)
            return std::nullopt;
        first[i] = start;
    }
    for (std::size_t k = n; k-- > 0;) {
        const std::size_t i = order[k];
        int start = std::min(max - len[i], pics[i].lo);
        for (std::size_t q = n; --q > k;) {
            if (meets(i, order[q]))
                start = std::min(start, last[order[q]] - len[i]);
        }
        if (start < pics[i].hi - len[i] || start < first[i])
            return std::nullopt;
        last[i] = start;
    }
    std::vector<int> at(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        int lowest = first[i];
        for (std::size_t q = 0; q < k; ++q) {
            if (meets(i, order[q]))
                lowest = std::max(lowest, at[order[q]] + len[order[q]]);
        }
        const int centred = static_cast<int>(std::floor((pics[i].lo + pics[i].hi - len[i]) / 2.0 + 0.5));
        at[i] = std::min(last[i], std::max(lowest, centred));
    }
    std::vector<Span> spans(n);
    for (std::size_t i = 0; i < n; ++i)
        spans[i] = {at[i], at[i] + len[i]};
    return spans;
}

// The largest size up to `size` at which every span can be placed; the pictures themselves
// when not even one pixel more can be had.
std::vector<Span> placeSpans(const std::vector<Span>& pics, int size, int min, int max, const Meets& meets)
{
    std::vector<std::size_t> order(pics.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return pics[i].lo < pics[j].lo; });
    for (int s = size; s > 0; --s) {
        if (std::optional<std::vector<Span>> done = attempt(pics, order, s, min, max, meets))
            return *done;
    }
    return pics;
}

}  // namespace

std::vector<lcd::Rect> TouchAreas::place(const std::vector<lcd::Rect>& pictures, lcd::Rect bounds, double minSize)
{
    const int size = static_cast<int>(std::ceil(minSize));
    std::vector<Span> xs;
    std::vector<Span> ys;
    for (const lcd::Rect& r : pictures) {
        xs.push_back({r.left, r.right()});
        ys.push_back({r.top, r.bottom()});
    }
    // Sideways first, against the keys beside this one...
    const std::vector<Span> across = placeSpans(xs, size, bounds.left, bounds.right(),
                                                [&](std::size_t i, std::size_t j) { return overlap(ys[i], ys[j]); });
    // ...then up and down, against the keys whose areas share a column with it.
    const std::vector<Span> down = placeSpans(ys, size, bounds.top, bounds.bottom(), [&](std::size_t i, std::size_t j) {
        return overlap(across[i], across[j]);
    });
    std::vector<lcd::Rect> areas;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        areas.push_back({across[i].lo, down[i].lo, across[i].hi - across[i].lo, down[i].hi - down[i].lo});
    return areas;
}

std::vector<TouchAreas::Area> TouchAreas::ofDevice(double minSize)
{
    std::vector<lcd::Element> keys;
    std::vector<lcd::Rect> pictures;
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        if (e.kind == lcd::Kind::Button) {
            keys.push_back(e.id);
            pictures.push_back(e.rect);
        }
    }
    const std::vector<lcd::Rect> rects = place(pictures, lcd::info(lcd::Element::Im_Base).rect, minSize);
    std::vector<Area> areas;
    for (std::size_t i = 0; i < keys.size(); ++i)
        areas.push_back({keys[i], rects[i]});
    return areas;
}

std::optional<lcd::Element> TouchAreas::keyAt(const std::vector<Area>& areas, int x, int y)
{
    for (const Area& a : areas) {
        if (a.rect.contains(x, y))
            return a.key;
    }
    return std::nullopt;
}

}  // namespace quillfin::face
