/*
 * Runs the start window: it paints its labels, picture and links itself, while PLAY is a real
 * child button drawn on request. Mouse and keyboard both arrive in handle() and end in the same
 * three click methods. Every position comes from DialogLook::box at the current zoom, so painting
 * and hit testing agree. Links are numbered 1 and 2 throughout, with 0 for none. Once PLAY has
 * been used, show() does nothing more.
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

// WS_CLIPCHILDREN keeps the window's own painting and erasing off the PLAY button.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
constexpr const wchar_t* kClassName = L"QuillfinSplashForm";

}  // namespace

SplashWindow::SplashWindow(ResourcePictures& pictures, HICON icon, HWND owner) : pictures_(pictures)
{
    // The fonts come before the window, so their handles are already set for any message that
    // arrives during creation.
    makeFonts();
    const std::wstring caption = WinText::wide(std::string(face::Texts::kSplashCaption));
    create({kClassName, icon, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))}, kStyle, 0, caption.c_str(), 0, 0,
           kClientWidth, kClientHeight, owner);
    // Drawn by the window: a light grey caption on a dark face.
    const RECT play = DialogLook::box("Puls_Play", 1);
    // BS_OWNERDRAW sends the drawing back here as WM_DRAWITEM, and a click comes as WM_COMMAND
    // with kPlayId, which a child window takes in place of a menu handle.
    play_button_ = CreateWindowExW(
        0, L"BUTTON", WinText::wide(std::string(face::Texts::kPlay)).c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
        play.left, play.top, play.right - play.left, play.bottom - play.top, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPlayId)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(play_button_, WM_SETFONT, reinterpret_cast<WPARAM>(button_), FALSE);
}

SplashWindow::~SplashWindow()
{
    deleteFonts();
}

void SplashWindow::makeFonts()
{
    heading_ = DialogLook::font(L"Arial", 12 * zoom_, true);
    link_ = DialogLook::font(L"Arial", 12 * zoom_, false, true);
    button_ = DialogLook::font(L"MS Sans Serif", 11 * zoom_, true);
}

// Leaves the three handles stale, so makeFonts() must follow at once unless the window is going
// away.
void SplashWindow::deleteFonts()
{
    DeleteObject(heading_);
    DeleteObject(link_);
    DeleteObject(button_);
}

void SplashWindow::setZoom(int zoom)
{
    // Clamped before the comparison, so an out-of-range request that lands on the present zoom
    // costs no rebuild.
    zoom = face::Placement::clampZoom(zoom);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    deleteFonts();
    makeFonts();
    // The button keeps the handle it was last given, which has just been deleted, so it needs the
    // new one.
    SendMessageW(play_button_, WM_SETFONT, reinterpret_cast<WPARAM>(button_), FALSE);
    const RECT play = DialogLook::box("Puls_Play", zoom_);
    SetWindowPos(play_button_, nullptr, play.left, play.top, play.right - play.left, play.bottom - play.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // From the 269 x 293 base, zoom 2 gives a client area of 538 x 586.
    DialogLook::setClientSize(hwnd_, kClientWidth * zoom_, kClientHeight * zoom_);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void SplashWindow::show()
{
    // The device window's first activation may come after PLAY (the window system tells of it
    // late): the splash stays hidden for good.
    if (played_)
        return;
    // The outer size is measured, caption and borders included, because SetWindowPos places the
    // outer corner.
    RECT w;
    GetWindowRect(hwnd_, &w);
    const int width = w.right - w.left;
    const int height = w.bottom - w.top;
    const face::Point at =
        face::Placement::centredOrigin({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, {width, height});
    SetWindowPos(hwnd_, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd_);
    // The window itself takes the keys: PLAY is no tab stop and the links are painted text.
    SetFocus(hwnd_);
}

void SplashWindow::setFocusedLink(int link)
{
    if (link == focusedLink_)
        return;
    focusedLink_ = link;
    // Erasing the background is what removes the frame from the link that was marked before.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// From no mark, Tab goes 1, 2, 1 and Shift+Tab goes 2, 1, 2. Neither returns to 0; only Escape
// does.
void SplashWindow::key(WPARAM vk)
{
    // The high bit of the key state means the key is down; the low bit is only its toggle state.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (vk) {
    case VK_TAB:
        // Round the two links, either way; PLAY stays the keys' when no link is marked.
        if (shift)
            setFocusedLink(focusedLink_ == 2 ? 1 : 2);
        else
            setFocusedLink(focusedLink_ == 1 ? 2 : 1);
        break;
    case VK_RETURN:
    case VK_SPACE:
        if (focusedLink_ == 1)
            La_HttpClick();
        else if (focusedLink_ == 2)
            La_EmailClick();
        else
            Puls_PlayClick();
        break;
    case VK_ESCAPE: setFocusedLink(0); break;
    default: break;
    }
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
    // Set before the handler runs, so a show() that arrives while the handler brings the device
    // forward returns early.
    played_ = true;
    if (play_)
        play_();
    ShowWindow(hwnd_, SW_HIDE);
}

// The answer uses the numbering of focusedLink_. PtInRect counts the left and top edges as inside
// but not the right and bottom ones.
int SplashWindow::linkAt(POINT p) const
{
    const RECT http = DialogLook::box("La_Http", zoom_);
    const RECT email = DialogLook::box("La_Email", zoom_);
    if (PtInRect(&http, p))
        return 1;
    if (PtInRect(&email, p))
        return 2;
    return 0;
}

void SplashWindow::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    using Align = DialogLook::Align;
    // The labels below hold bare pointers into these strings, so the strings must live until the
    // drawing is done.
    const std::wstring title = WinText::wide(std::string(face::Texts::title()));
    const std::wstring version = WinText::wide(face::Texts::versionLine());
    const std::wstring http = WinText::wide(std::string(face::Texts::kHomePage));
    const std::wstring email = WinText::wide(std::string(face::Texts::kMailAddress));
    const int z = zoom_;
    DialogLook::drawLabel(dc,
                          {DialogLook::box("La_Title", z), title.c_str(), heading_, DialogLook::kWhite, Align::Centre});
    DialogLook::drawLabel(
        dc, {DialogLook::box("La_Version", z), version.c_str(), heading_, DialogLook::kWhite, Align::Centre});
    const RECT piccina = DialogLook::box("Im_Piccina", z);
    const Picture& box = pictures_.get("Im_Piccina", ResourcePictures::Ground::AsDrawn, z);
    // A picture that is absent or did not decode is left out, and the rest is still painted. A
    // larger one is cut to its box, and a smaller one is drawn at its own size, not stretched.
    if (box.valid())
        box.draw(dc, piccina.left, piccina.top, std::min<int>(piccina.right - piccina.left, box.width()),
                 std::min<int>(piccina.bottom - piccina.top, box.height()));
    const DialogLook::Label links[] = {
        {DialogLook::box("La_Http", z), http.c_str(), link_, DialogLook::kAqua, Align::Centre},
        {DialogLook::box("La_Email", z), email.c_str(), link_, DialogLook::kAqua, Align::Centre},
    };
    for (const DialogLook::Label& link : links)
        DialogLook::drawLabel(dc, link);
    // Links count from 1 and the array from 0, so link 2 frames links[1].
    if (focusedLink_ > 0)
        DialogLook::drawFocusFrame(dc, links[focusedLink_ - 1]);
    EndPaint(hwnd_, &ps);
    // Runs after EndPaint, when the frame is complete. The exchange empties the member before the
    // call, so the handler runs once even if it causes another paint.
    if (firstPaint_)
        std::exchange(firstPaint_, nullptr)();
}

// Cases that break fall through to byDefault(), while those that return have dealt with the
// message completely.
LRESULT SplashWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: paint(); return 0;
    // Gives the button a black background to match the window around it.
    case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->hwndItem != play_button_)
            break;
        wchar_t text[32] = {};
        GetWindowTextW(play_button_, text, static_cast<int>(std::size(text)));
        DialogLook::drawButton(item->hDC, item->rcItem, text, button_, (item->itemState & ODS_SELECTED) != 0, zoom_);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kPlayId) {
            Puls_PlayClick();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // For this message wParam is the window under the pointer. A child's default handling asks
        // its parent first, and TRUE keeps the cursor set here.
        if (reinterpret_cast<HWND>(wParam) == play_button_) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        // Over the caption and borders the default handling picks the cursor.
        if (LOWORD(lParam) == HTCLIENT) {
            POINT p;
            // The message carries no position, so the pointer's screen position is fetched and
            // turned into the client pixels linkAt() expects.
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            SetCursor(LoadCursorW(nullptr, linkAt(p) ? IDC_HAND : IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_KEYDOWN: key(wParam); return 0;
    // Asks dialog-style key handling to leave Tab, Return and Escape to this window, where key()
    // needs them.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    // A link opens when the button is released over it, and the keyboard's mark stays where it
    // was.
    case WM_LBUTTONUP: {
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
