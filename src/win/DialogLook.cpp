#include "win/DialogLook.h"

namespace quillfin::win {

HFONT DialogLook::font(const wchar_t* face, int pixelHeight, bool bold, bool underline)
{
    return CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline ? TRUE : FALSE, FALSE,
                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       face);
}

void DialogLook::drawLabel(HDC dc, const Label& label)
{
    HGDIOBJ old = SelectObject(dc, label.font);
    SetTextColor(dc, label.colour);
    SetBkMode(dc, TRANSPARENT);
    // Unclipped: where the system's stand-in for a font is wider than the one the places were
    // measured with, the whole text shows rather than a cut one.
    UINT format = DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
    if (label.align == Align::Centre)
        format |= DT_CENTER;
    else if (label.align == Align::Right)
        format |= DT_RIGHT;
    RECT r = label.place;
    DrawTextW(dc, label.text, -1, &r, format);
    SelectObject(dc, old);
}

RECT DialogLook::windowFor(DWORD style, DWORD exStyle, int left, int top, int width, int height)
{
    RECT r{left, top, left + width, top + height};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    // The client area's top-left stays where it was asked for only in size: the frame goes
    // around it, the window itself starts at left, top.
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    return RECT{left, top, left + w, top + h};
}

}  // namespace quillfin::win
