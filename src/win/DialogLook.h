// DialogLook: what the splash and the about window share: black fixed-size windows sized by
// their client area, pixel-height fonts and labels painted in place. Client pixels throughout.
#pragma once

#include <windows.h>

namespace quillfin::win {

class DialogLook {
public:
    enum class Align { Left, Centre, Right };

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
    // The window rectangle for a client area of width x height at left, top.
    static RECT windowFor(DWORD style, DWORD exStyle, int left, int top, int width, int height);
    static RECT place(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }
};

}  // namespace quillfin::win
