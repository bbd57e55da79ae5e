/*
 * Shows a black dialog with a framed banner and caption/value lines, all laid out from one zoom
 * factor. The constructor makes the fonts and the window; setZoom replaces the fonts, resizes the
 * client area and asks for a repaint, and paint works out every place afresh from the current
 * zoom. Closing only hides the window, so one object serves every show until its destructor frees
 * the fonts.
 */
#include "win/AboutWindow.h"

#include "face/Texts.h"
#include "win/DialogLook.h"
#include "win/WinText.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace quillfin::win {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr const wchar_t* kClassName = L"QuillfinAboutForm";

// The names of the five lines' caption and value labels in the shared layout, in the order of
// the texts' lines.
struct LineNames {
    const char* caption;
    const char* value;
};

constexpr LineNames kLinePlaces[] = {
    {"La_Name1", "La_Name2"},   {"La_Place1", "La_Place2"},
    {"La_Date1", "La_Date2"},   {"La_Occupation1", "La_Occupation2"},
    {"La_Hobby1", "La_Hobby2"},
};
// The paint loop uses one index for both tables, so a line added to only one of them has to stop
// the build.
static_assert(std::size(kLinePlaces) == face::Texts::kAboutLines.size());

}  // namespace

AboutWindow::AboutWindow(ResourcePictures& pictures, HICON icon, HWND owner) : pictures_(pictures)
{
    makeFonts();
    const std::wstring caption = WinText::wide(std::string(face::Texts::kAboutCaption));
    create({kClassName, icon, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))}, kStyle, kExStyle, caption.c_str(), 0,
           0, kClientWidth, kClientHeight, owner);
    // No minimise, maximise or size items in its system menu: a fixed dialog frame.
    if (HMENU system = GetSystemMenu(hwnd_, FALSE)) {
        // GetSystemMenu with FALSE gives this window its own copy of the menu, so the deletions
        // leave other windows alone.
        DeleteMenu(system, SC_SIZE, MF_BYCOMMAND);
        DeleteMenu(system, SC_MINIMIZE, MF_BYCOMMAND);
        DeleteMenu(system, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(system, SC_RESTORE, MF_BYCOMMAND);
    }
}

AboutWindow::~AboutWindow()
{
    deleteFonts();
}

void AboutWindow::makeFonts()
{
    caption_ = DialogLook::font(L"Arial", 11 * zoom_, false);
    value_ = DialogLook::font(L"Arial", 11 * zoom_, true);
}

void AboutWindow::deleteFonts()
{
    DeleteObject(caption_);
    DeleteObject(value_);
}

void AboutWindow::setZoom(int zoom)
{
    // Clamped before the comparison, so a request beyond the limit does nothing when the window is
    // already at that limit.
    zoom = face::Placement::clampZoom(zoom);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    // The old handles go first, since makeFonts overwrites them and they would leak.
    deleteFonts();
    makeFonts();
    // At zoom 2 the 275 x 224 client area becomes 550 x 448.
    DialogLook::setClientSize(hwnd_, kClientWidth * zoom_, kClientHeight * zoom_);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void AboutWindow::show()
{
    RECT was;
    GetWindowRect(hwnd_, &was);
    const face::Point at = place_.showAt({was.left, was.top});
    SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
}

void AboutWindow::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const int z = zoom_;
    const RECT foto = DialogLook::box("Im_Foto", z);
    const Picture& banner = pictures_.get("Im_Foto", ResourcePictures::Ground::AsDrawn, z);
    if (banner.valid())
        banner.draw(dc, foto.left, foto.top, std::min<int>(foto.right - foto.left, banner.width()),
                    std::min<int>(foto.bottom - foto.top, banner.height()));
    // The raised frame around the banner, drawn above it, 4 pixels wider than the picture.
    DialogLook::drawRidge(dc, DialogLook::box("Bevel_Foto", z), z);
    for (std::size_t i = 0; i < std::size(kLinePlaces); ++i) {
        // Named locals, because the label takes raw pointers into these strings and they must live
        // until it is drawn.
        const std::wstring question = WinText::wide(std::string(face::Texts::kAboutLines[i].question));
        const std::wstring answer = WinText::wide(std::string(face::Texts::kAboutLines[i].answer));
        DialogLook::drawLabel(dc, {DialogLook::box(kLinePlaces[i].caption, z), question.c_str(), caption_,
                                   DialogLook::kSilver, DialogLook::Align::Left});
        DialogLook::drawLabel(dc, {DialogLook::box(kLinePlaces[i].value, z), answer.c_str(), value_, DialogLook::kWhite,
                                   DialogLook::Align::Right});
    }
    EndPaint(hwnd_, &ps);
}

LRESULT AboutWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: paint(); return 0;
    // Bit 0x8000 of GetKeyState means held, so one test on the combined states covers both keys;
    // with Shift or Ctrl down, Esc goes on to the default handling.
    case WM_KEYDOWN:
        // Esc closes it, as the close button does: the dialog's key for going away.
        if (wParam == VK_ESCAPE && ((GetKeyState(VK_SHIFT) | GetKeyState(VK_CONTROL)) & 0x8000) == 0) {
            SendMessageW(hwnd_, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Hidden, not destroyed: the next About... shows it again where it was.
        ShowWindow(hwnd_, SW_HIDE);
        // Returning here keeps the message from the default handling, which in Win32 destroys the
        // window.
        return 0;
    default: break;
    }
    return byDefault(msg, wParam, lParam);
}

}  // namespace quillfin::win
