// Catalogue: every picture element of the device window, with its rectangle and kind.
// Coordinates are window pixels (611 x 319, unscaled); enum order is the stacking order, bottom first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillfin::lcd {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }   // exclusive
    int bottom() const { return top + height; }  // exclusive
    bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    // Whether any pixel lies in both (the Windows window repaints only what a change touches).
    bool intersects(const Rect& o) const
    {
        return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
    }
    bool operator==(const Rect&) const = default;
};

enum class Kind : std::uint8_t {
    Face,        // full-colour face picture, opaque, always shown
    Button,      // pictured button, opaque picture, shown unless held
    HintArea,    // button area without a picture
    Segment,     // one-bit picture, lit or dark
    DigitPlace,  // shows a copy of a glyph, or nothing
    Glyph,       // hidden source of a digit picture
    Overlay,     // paints nothing; routes LCD presses to the window drag
};

// X(name, kind, left, top, width, height), in stacking order.
#define QUILLFIN_ELEMENTS(X)                    \
    X(Im_Base, Face, 0, 0, 611, 319)            \
    X(Puls_Time, Button, 53, 74, 61, 24)        \
    X(Puls_ACL, Button, 82, 180, 11, 11)        \
    X(Puls_Left, Button, 55, 222, 61, 24)       \
    X(Puls_Right, Button, 497, 223, 59, 24)     \
    X(Puls_Alarm, HintArea, 80, 130, 15, 15)    \
    X(Im_Man1, Segment, 208, 75, 51, 39)        \
    X(Im_Man1A, Segment, 240, 110, 26, 9)       \
    X(Im_Man1B, Segment, 250, 103, 17, 19)      \
    X(Im_Man1C, Segment, 240, 74, 60, 22)       \
    X(Im_Fish1Got, Segment, 281, 73, 42, 23)    \
    X(Im_Man2, Segment, 320, 84, 26, 41)        \
    X(Im_Man2A, Segment, 325, 125, 23, 7)       \
    X(Im_Man2B, Segment, 333, 116, 16, 18)      \
    X(Im_Man2C, Segment, 315, 74, 94, 52)       \
    X(Im_Fish2Got, Segment, 401, 73, 35, 34)    \
    X(Im_Man3, Segment, 374, 82, 24, 32)        \
    X(Im_Man3A, Segment, 373, 111, 23, 9)       \
    X(Im_Man3B, Segment, 378, 106, 21, 15)      \
    X(Im_Man3C, Segment, 340, 78, 50, 68)       \
    X(Im_Fish3Got, Segment, 353, 89, 20, 36)    \
    X(Im_Crab1A, Segment, 181, 124, 26, 19)     \
    X(Im_Crab1B, Segment, 179, 127, 42, 28)     \
    X(Im_Crab1, Segment, 188, 134, 14, 17)      \
    X(Im_Stick1, Segment, 208, 110, 46, 58)     \
    X(Im_Stick1A, Segment, 214, 125, 37, 34)    \
    X(Im_Crab2A, Segment, 266, 123, 26, 18)     \
    X(Im_Crab2B, Segment, 264, 129, 42, 23)     \
    X(Im_Crab2, Segment, 273, 131, 16, 18)      \
    X(Im_Stick2, Segment, 289, 120, 42, 52)     \
    X(Im_Stick2A, Segment, 297, 132, 30, 30)    \
    X(Im_Crab3A, Segment, 376, 133, 26, 11)     \
    X(Im_Crab3B, Segment, 375, 139, 39, 12)     \
    X(Im_Crab3, Segment, 382, 135, 15, 17)      \
    X(Im_Stick3, Segment, 378, 119, 33, 48)     \
    X(Im_Stick3A, Segment, 378, 126, 28, 32)    \
    X(Im_Fish11, Segment, 217, 193, 24, 38)     \
    X(Im_Fish11A, Segment, 182, 182, 22, 37)    \
    X(Im_Fish11B, Segment, 185, 217, 38, 31)    \
    X(Im_Fish12, Segment, 196, 168, 31, 32)     \
    X(Im_Fish13, Segment, 221, 142, 27, 36)     \
    X(Im_Fish0, Segment, 245, 232, 26, 19)      \
    X(Im_Fish21, Segment, 243, 205, 20, 31)     \
    X(Im_Fish22, Segment, 233, 179, 31, 29)     \
    X(Im_Fish23, Segment, 257, 161, 34, 32)     \
    X(Im_Fish24, Segment, 301, 146, 26, 36)     \
    X(Im_Fish31, Segment, 270, 216, 20, 23)     \
    X(Im_Fish32, Segment, 279, 191, 27, 25)     \
    X(Im_Fish32A, Segment, 308, 205, 26, 25)    \
    X(Im_Fish32B, Segment, 293, 222, 22, 23)    \
    X(Im_Fish33, Segment, 305, 169, 30, 33)     \
    X(Im_Fish34, Segment, 333, 159, 33, 27)     \
    X(Im_Fish35, Segment, 367, 154, 31, 20)     \
    X(Im_TimeAM, Segment, 318, 232, 16, 6)      \
    X(Im_TimePM, Segment, 318, 244, 16, 6)      \
    X(Im_NumPos1, DigitPlace, 326, 232, 19, 20) \
    X(Im_NumPos2, DigitPlace, 346, 232, 19, 20) \
    X(Im_TimePP, Segment, 366, 236, 6, 13)      \
    X(Im_NumPos3, DigitPlace, 373, 232, 19, 20) \
    X(Im_NumPos4, DigitPlace, 393, 232, 19, 20) \
    X(Im_Note, Segment, 340, 211, 22, 18)       \
    X(Im_GameB, Segment, 360, 204, 29, 5)       \
    X(Im_GameA, Segment, 360, 190, 29, 6)       \
    X(Im_Miss1, Segment, 397, 207, 36, 30)      \
    X(Im_Miss2, Segment, 397, 187, 34, 21)      \
    X(Im_Miss3, Segment, 397, 160, 31, 29)      \
    X(Im_Num0, Glyph, 0, 280, 19, 20)           \
    X(Im_Num1, Glyph, 24, 280, 19, 20)          \
    X(Im_Num2, Glyph, 48, 280, 19, 20)          \
    X(Im_Num3, Glyph, 72, 280, 19, 20)          \
    X(Im_Num4, Glyph, 96, 280, 19, 20)          \
    X(Im_Num5, Glyph, 120, 280, 19, 20)         \
    X(Im_Num6, Glyph, 144, 280, 19, 20)         \
    X(Im_Num7, Glyph, 168, 280, 19, 20)         \
    X(Im_Num8, Glyph, 192, 280, 19, 20)         \
    X(Im_Num9, Glyph, 216, 280, 19, 20)         \
    X(Im_SchermoTop, Overlay, 174, 70, 265, 185)

enum class Element : std::uint8_t {
#define QUILLFIN_ENUM(name, kind, l, t, w, h) name,
    QUILLFIN_ELEMENTS(QUILLFIN_ENUM)
#undef QUILLFIN_ENUM
};

struct ElementInfo {
    Element id;
    std::string_view name;
    Kind kind;
    Rect rect;
};

inline constexpr std::array kCatalogue = {
#define QUILLFIN_INFO(name, kind, l, t, w, h) ElementInfo{Element::name, #name, Kind::kind, Rect{l, t, w, h}},
    QUILLFIN_ELEMENTS(QUILLFIN_INFO)
#undef QUILLFIN_INFO
};

inline constexpr int kElementCount = static_cast<int>(kCatalogue.size());
inline constexpr int kWindowWidth = 611;
inline constexpr int kWindowHeight = 319;
// The visible LCD area (the overlay's rectangle): every LCD element lies inside it.
inline constexpr Rect kLcdArea{174, 70, 265, 185};

constexpr int index(Element e)
{
    return static_cast<int>(e);
}
constexpr const ElementInfo& info(Element e)
{
    return kCatalogue[static_cast<std::size_t>(e)];
}
constexpr const Rect& rectOf(Element e)
{
    return info(e).rect;
}
std::optional<Element> elementNamed(std::string_view name);

// The glyph source of digit d (0..9).
constexpr Element glyphElement(int digit)
{
    return static_cast<Element>(index(Element::Im_Num0) + digit);
}

}  // namespace quillfin::lcd
