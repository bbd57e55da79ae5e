// DialogLook: how the splash and the about window draw: their colours, pixel-height fonts,
// labels painted in place, the banner's ridge and the PLAY button's face. Client pixels.
#pragma once

#include <windows.h>

#include <string_view>

namespace quillfin::win {

class DialogLook {
public:
    enum class Align { Left, Centre, Right };

    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    static constexpr COLORREF kSilver = RGB(192, 192, 192);
    static constexpr COLORREF kAqua = RGB(0, 255, 255);
    static constexpr COLORREF kShadow = RGB(128, 128, 128);
    // PLAY's caption is light grey on a dark face with a dark rim and a lighter ring inside it,
    // as the desktop program draws it, so that it reads on the black window.
    static constexpr COLORREF kPlayText = RGB(227, 227, 227);
    static constexpr COLORREF kPlayFace = RGB(75, 75, 75);
    static constexpr COLORREF kPlayFacePressed = RGB(58, 58, 58);
    static constexpr COLORREF kPlayRim = RGB(41, 41, 41);
    static constexpr COLORREF kPlayRingLit = RGB(96, 96, 96);
    static constexpr COLORREF kPlayRingShaded = RGB(91, 91, 91);

    struct Label {
        RECT place;  // left, top, right, bottom
        const wchar_t* text;
        HFONT font;
        COLORREF colour;
        Align align;
    };

    // A font whose characters are pixelHeight pixels high (a negative LOGFONT height).
    static HFONT font(const wchar_t* face, int pixelHeight, bool bold, bool underline = false);
    static void drawLabel(HDC dc, const Label& label);
    // A ridge standing out of the window around place: an outer ring lit on top and left, an
    // inner one a pixel in with the light on the opposite sides.
    // Each ring is zoom pixels wide.
    static void drawRidge(HDC dc, const RECT& place, int zoom = 1);
    // PLAY's face with its centred caption; darker while it is pressed.
    static void drawButton(HDC dc, const RECT& place, const wchar_t* text, HFONT font, bool pressed, int zoom = 1);
    // The keyboard's mark on a link: a dotted frame in the link's colour around its text.
    static void drawFocusFrame(HDC dc, const Label& label);
    static RECT place(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }
    // Where the shared layout puts a control at a zoom; empty for a name no window has.
    static RECT box(std::string_view name, int zoom);
    // Gives a window a client area of width x height, its frame around it, keeping its corner.
    static void setClientSize(HWND window, int width, int height);
};

}  // namespace quillfin::win
