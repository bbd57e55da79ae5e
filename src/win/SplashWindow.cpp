/*
 * Runs the start window: a title, a version line, a picture, two clickable lines and the PLAY
 * button. The constructor makes it hidden and show() centres it on the screen. The labels are
 * painted text, not controls, so linkAt() does the hit testing for both the cursor shape and the
 * clicks. PLAY sets played_, calls the play_ handler and hides the window, after which show() does
 * nothing. Another handler, firstPaint_, runs once after the first painting.
 */
#include "win/SplashWindow.h"

#include "face/Placement.h"
#include "face/Texts.h"
#include "win/DialogLook.h"
#include "win/WinText.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace quillfin::win {

namespace {

// WS_CLIPCHILDREN keeps the window's own painting off the button. Without WS_VISIBLE the window
// stays hidden until show().
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
constexpr const wchar_t* kClassName = L"QuillfinSplashForm";

const RECT kTitle = DialogLook::place(10, 16, 249, 15);
const RECT kVersion = DialogLook::place(87, 32, 96, 15);
const RECT kPiccina = DialogLook::place(34, 75, 200, 119);
const RECT kHttpPlace = DialogLook::place(36, 212, 198, 15);
const RECT kEmailPlace = DialogLook::place(24, 234, 222, 15);

}  // namespace

SplashWindow::SplashWindow(ResourcePictures& pictures, HICON icon)
    : pictures_(pictures),
      heading_(DialogLook::font(L"Arial", 12, true)),
      link_(DialogLook::font(L"Arial", 12, false, true)),
      button_(DialogLook::font(L"MS Sans Serif", 11, true))
{
    const std::wstring caption = WinText::wide(std::string(face::Texts::kSplashCaption));
    // create() must come before the button, which needs hwnd_ as its parent.
    create({kClassName, icon, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))}, kStyle, 0, caption.c_str(), 0, 0,
           kClientWidth, kClientHeight);
    // Drawn by the window: a light grey caption on a dark face.
    play_button_ = CreateWindowExW(
        0, L"BUTTON", WinText::wide(std::string(face::Texts::kPlay)).c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 102,
        258, 65, 25, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPlayId)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(play_button_, WM_SETFONT, reinterpret_cast<WPARAM>(button_), FALSE);
}

SplashWindow::~SplashWindow()
{
    DeleteObject(heading_);
    DeleteObject(link_);
    DeleteObject(button_);
}

void SplashWindow::show()
{
    // The device window's first activation may come after PLAY (the window system tells of it
    // late): the splash stays hidden for good.
    if (played_)
        return;
    RECT w;
    // The outer size, frame and caption included, is what gets centred, not the client area.
    GetWindowRect(hwnd_, &w);
    const int width = w.right - w.left;
    const int height = w.bottom - w.top;
    const face::Point at =
        face::Placement::centredOrigin({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, {width, height});
    SetWindowPos(hwnd_, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd_);
    SetFocus(play_button_);
}

void SplashWindow::shellOpen(const std::wstring& target) const
{
    ShellExecuteW(hwnd_, L"open", target.c_str(), nullptr, L"", SW_SHOWNORMAL);
}

void SplashWindow::La_HttpClick() const
{
    shellOpen(WinText::wide(std::string(face::Texts::kHomePage)));
}

void SplashWindow::La_EmailClick() const
{
    shellOpen(WinText::wide(std::string(face::Texts::kMailAddress)));
}

void SplashWindow::Puls_PlayClick()
{
    // Set before the handler runs, so that a show() reached from inside it already returns early.
    played_ = true;
    if (play_)
        play_();
    ShowWindow(hwnd_, SW_HIDE);
}

// Gives 1 for the home page, 2 for the mail address and 0 for neither, so the result also serves
// as a yes or no. PtInRect leaves out the right and bottom edges: the first place spans x 36 to
// 233 and y 212 to 226.
int SplashWindow::linkAt(POINT p) const
{
    if (PtInRect(&kHttpPlace, p))
        return 1;
    if (PtInRect(&kEmailPlace, p))
        return 2;
    return 0;
}

void SplashWindow::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    using Align = DialogLook::Align;
    // A Label holds bare pointers, so these strings must outlive the drawing calls below.
    const std::wstring title = WinText::wide(std::string(face::Texts::title()));
    const std::wstring version = WinText::wide(face::Texts::versionLine());
    const std::wstring http = WinText::wide(std::string(face::Texts::kHomePage));
    const std::wstring email = WinText::wide(std::string(face::Texts::kMailAddress));
    DialogLook::drawLabel(dc, {kTitle, title.c_str(), heading_, DialogLook::kWhite, Align::Centre});
    DialogLook::drawLabel(dc, {kVersion, version.c_str(), heading_, DialogLook::kWhite, Align::Centre});
    const Picture& box = pictures_.get("Im_Piccina");
    // The smaller of place and picture is drawn, as draw() cannot take more than the bitmap holds.
    // A smaller picture sits at the top left of its place.
    if (box.valid())
        box.draw(dc, kPiccina.left, kPiccina.top, std::min(200, box.width()), std::min(119, box.height()));
    DialogLook::drawLabel(dc, {kHttpPlace, http.c_str(), link_, DialogLook::kAqua, Align::Centre});
    DialogLook::drawLabel(dc, {kEmailPlace, email.c_str(), link_, DialogLook::kAqua, Align::Centre});
    EndPaint(hwnd_, &ps);
    // The handler is taken out before it is called, so a repaint during the call does not run it
    // again. EndPaint comes first, so painting is finished by then.
    if (firstPaint_)
        std::exchange(firstPaint_, nullptr)();
}

LRESULT SplashWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: paint(); return 0;
    case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
    // Windows sends this to the parent of an owner-drawn button when its look changes;
    // ODS_SELECTED is set while it is held down.
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->hwndItem != play_button_)
            break;
        wchar_t text[32] = {};
        GetWindowTextW(play_button_, text, static_cast<int>(std::size(text)));
        DialogLook::drawButton(item->hDC, item->rcItem, text, button_, (item->itemState & ODS_SELECTED) != 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kPlayId) {
            Puls_PlayClick();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // The button's default handling offers this message to its parent first, with the button
        // in wParam. Returning TRUE ends the matter; otherwise the class arrow would be set again.
        if (reinterpret_cast<HWND>(wParam) == play_button_) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        if (LOWORD(lParam) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            SetCursor(LoadCursorW(nullptr, linkAt(p) ? IDC_HAND : IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_LBUTTONUP: {
        // These coordinates are already relative to the client area, as linkAt() expects, unlike
        // those from GetCursorPos above, which need converting.
        const int link = linkAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (link == 1)
            La_HttpClick();
        else if (link == 2)
            La_EmailClick();
        return 0;
    }
    case WM_CLOSE:
        // Only PLAY closes the splash: it has no close button and no system menu.
        return 0;
    default: break;
    }
    return byDefault(msg, wParam, lParam);
}

}  // namespace quillfin::win
