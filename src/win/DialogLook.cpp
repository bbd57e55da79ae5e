/*
 * Draws the pieces of dialog windows with plain GDI calls and turns layout places into rectangles.
 * Borders are built from rings one pixel wide, repeated inwards once for each step of zoom, so
 * they thicken with the window. Nothing is kept between calls: pens, brushes and fonts selected
 * into the DC are put back, but the text colour and background mode stay as the last call set
 * them.
 */
#include "win/DialogLook.h"

#include "policy/DialogLayout.h"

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
        // The old pen goes back first, because GDI can't delete a pen that is still selected into
        // a DC.
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    const int right = r.right - 1;
    const int bottom = r.bottom - 1;
    // Each line ends one pixel past its last point, as GDI leaves the end point out.
    line(lit, r.left, bottom, r.left, r.top - 1);
    line(lit, r.left, r.top, right + 1, r.top);
    // The shaded lines come second and so take the two corners they share with the lit ones. For a
    // rectangle from 0,0 to 10,10 those are the pixels 9,0 and 0,9.
    line(shaded, right, r.top, right, bottom + 1);
    line(shaded, right, bottom, r.left - 1, bottom);
}

RECT inset(const RECT& r, int by)
{
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

}  // namespace

HFONT DialogLook::font(const wchar_t* face, int pixelHeight, bool bold, bool underline)
{
    // The caller owns the returned font and deletes it; the drawing methods only borrow it for the
    // length of a call.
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

RECT DialogLook::box(std::string_view name, int zoom)
{
    const auto b = policy::DialogLayout::box(name, zoom);
    return b ? place(b->left, b->top, b->width, b->height) : RECT{};
}

void DialogLook::setClientSize(HWND window, int width, int height)
{
    RECT frame{0, 0, width, height};
    // The frame grows outwards from 0,0, so left and top can turn negative. The outer size is
    // therefore the difference of the edges, not right and bottom alone.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogLook::drawRidge(HDC dc, const RECT& place, int zoom)
{
    // At zoom 2 the outer ring takes insets 0 and 1, and the inner one, with its colours swapped,
    // takes 2 and 3.
    for (int i = 0; i < zoom; ++i) {
        ring(dc, inset(place, i), kWhite, kShadow);
        ring(dc, inset(place, zoom + i), kShadow, kWhite);
    }
}

void DialogLook::drawButton(HDC dc, const RECT& place, const wchar_t* text, HFONT font, bool pressed, int zoom)
{
    HBRUSH face = CreateSolidBrush(pressed ? kPlayFacePressed : kPlayFace);
    FillRect(dc, &place, face);
    DeleteObject(face);
    for (int i = 0; i < zoom; ++i) {
        ring(dc, inset(place, i), kPlayRim, kPlayRim);
        ring(dc, inset(place, zoom + i), kPlayRingLit, kPlayRingShaded);
    }
    RECT caption = place;
    // Only the caption moves, by one unscaled pixel right and down; the rim stays where it is.
    if (pressed)
        OffsetRect(&caption, zoom, zoom);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, kPlayText);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

void DialogLook::drawFocusFrame(HDC dc, const Label& label)
{
    HGDIOBJ oldFont = SelectObject(dc, label.font);
    SIZE text{};
    GetTextExtentPoint32W(dc, label.text, lstrlenW(label.text), &text);
    SelectObject(dc, oldFont);
    const RECT& p = label.place;
    int left = p.left;
    // This must match how drawLabel aligns the text. For a place from 10 to 110 and a text 40
    // wide, left is 40 and the frame runs from 39 to 81, which puts its dots on columns 39 and 80,
    // just outside the text.
    if (label.align == Align::Centre)
        left = p.left + (p.right - p.left - text.cx) / 2;
    else if (label.align == Align::Right)
        left = p.right - text.cx;
    const RECT frame{left - 1, p.top, left + text.cx + 1, p.bottom};
    HPEN pen = CreatePen(PS_DOT, 1, label.colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The hollow brush keeps Rectangle from painting over the text inside the frame.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace quillfin::win
