#include "win/DialogLook.h"

namespace quillfin::win {

namespace {

// The ring on the rectangle's edge pixels: lit on top and left, shaded on right and bottom.
void ring(HDC dc, RECT r, COLORREF lit, COLORREF shaded)
{
    const auto line = [dc](COLORREF colour, int x0, int y0, int x1, int y1) {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1, y1);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    const int right = r.right - 1;
    const int bottom = r.bottom - 1;
    // Each line ends one pixel past its last point, as GDI leaves the end point out.
    line(lit, r.left, bottom, r.left, r.top - 1);
    line(lit, r.left, r.top, right + 1, r.top);
    line(shaded, right, r.top, right, bottom + 1);
    line(shaded, right, bottom, r.left - 1, bottom);
}

}  // namespace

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

void DialogLook::drawRidge(HDC dc, const RECT& place)
{
    ring(dc, place, kWhite, kShadow);
    ring(dc, RECT{place.left + 1, place.top + 1, place.right - 1, place.bottom - 1}, kShadow, kWhite);
}

void DialogLook::drawButton(HDC dc, const RECT& place, const wchar_t* text, HFONT font, bool pressed)
{
    HBRUSH face = CreateSolidBrush(pressed ? kPlayFacePressed : kPlayFace);
    FillRect(dc, &place, face);
    DeleteObject(face);
    ring(dc, place, kPlayRim, kPlayRim);
    ring(dc, RECT{place.left + 1, place.top + 1, place.right - 1, place.bottom - 1}, kPlayRingLit, kPlayRingShaded);
    RECT caption = place;
    if (pressed)
        OffsetRect(&caption, 1, 1);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, kPlayText);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

}  // namespace quillfin::win
