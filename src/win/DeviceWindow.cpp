#include "win/DeviceWindow.h"

#include "face/DrawList.h"
#include "face/Looks.h"
#include "face/Placement.h"
#include "face/Texts.h"
#include "face/ZoomFit.h"
#include "win/WinText.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

namespace quillfin::win {

namespace {

face::KeyCode keyCode(WPARAM vk)
{
    switch (vk) {
    case VK_LEFT: return face::KeyCode::Left;
    case VK_RIGHT: return face::KeyCode::Right;
    case VK_F1: return face::KeyCode::F1;
    case VK_F2: return face::KeyCode::F2;
    case VK_F3: return face::KeyCode::F3;
    case VK_F4: return face::KeyCode::F4;
    case VK_F10: return face::KeyCode::F10;
    case VK_F11: return face::KeyCode::F11;
    case VK_ESCAPE: return face::KeyCode::Escape;
    case VK_APPS: return face::KeyCode::MenuKey;
    case 'M': return face::KeyCode::M;
    case 'T': return face::KeyCode::T;
    case 'A': return face::KeyCode::A;
    case 'P': return face::KeyCode::P;
    case VK_UP: return face::KeyCode::Up;
    case VK_DOWN: return face::KeyCode::Down;
    case VK_ADD: return face::KeyCode::Plus;
    case VK_OEM_PLUS: return face::KeyCode::Equal;
    case VK_OEM_MINUS:
    case VK_SUBTRACT: return face::KeyCode::Minus;
    case '0':
    case VK_NUMPAD0: return face::KeyCode::Zero;
    default: return face::KeyCode::Other;
    }
}

int modifiers()
{
    const auto held = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    return (held(VK_SHIFT) ? face::kShift : 0) | (held(VK_CONTROL) ? face::kControl : 0)
           | (held(VK_MENU) ? face::kAlt : 0);
}

int heldButtons(WPARAM keys)
{
    return ((keys & MK_LBUTTON) ? face::kHeldLeft : 0) | ((keys & MK_RBUTTON) ? face::kHeldRight : 0)
           | ((keys & MK_MBUTTON) ? face::kHeldMiddle : 0);
}

// The button of a press or a release message.
face::Button buttonOf(UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return face::Button::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return face::Button::Right;
    default: return face::Button::Middle;
    }
}

const wchar_t* cursorOf(face::Cursor cursor)
{
    switch (cursor) {
    case face::Cursor::Hand: return IDC_HAND;
    case face::Cursor::Help: return IDC_HELP;
    case face::Cursor::Arrow: break;
    }
    return IDC_ARROW;
}

}  // namespace

DeviceWindow::DeviceWindow(timing::Scheduler& scheduler, const timing::TimeOfDay& timeOfDay, timing::Random& random,
                           game::Host& host, ResourcePictures& pictures, HICON icon, HWND owner)
    : device_(scheduler, timeOfDay, random, host),
      face_(device_, *this),
      pictures_(pictures)
{
    const std::wstring caption = WinText::wide(std::string(face::Texts::kWindowCaption));
    // Owned by the application's window, which alone stands on the task bar.
    OwnedWindow::create({kClassName, icon, nullptr}, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 0, caption.c_str(),
                        kDesignLeft, kDesignTop, lcd::kWindowWidth, lcd::kWindowHeight, owner);
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    placeHints();
    device_.setChangeListener([this](const lcd::Rect& r) {
        const RECT dirty = onWindow(r);
        InvalidateRect(hwnd_, &dirty, FALSE);
    });
}

DeviceWindow::~DeviceWindow()
{
    device_.setChangeListener({});
}

void DeviceWindow::show()
{
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

void DeviceWindow::placeHints()
{
    if (!tooltip_)
        return;
    // One tool per element with a hint, over its rectangle at the present zoom.
    for (const lcd::ElementInfo& info : lcd::kCatalogue) {
        const std::optional<face::Look> look = face::lookOf(info.id);
        if (!look || look->hint.empty())
            continue;
        const RECT r = onWindow(info.rect);
        static std::wstring texts[lcd::kElementCount];
        std::wstring& text = texts[static_cast<std::size_t>(lcd::index(info.id))];
        text = WinText::wide(std::string(look->hint));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = static_cast<UINT_PTR>(lcd::index(info.id));
        tool.rect = r;
        tool.lpszText = text.data();
        SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

RECT DeviceWindow::onWindow(const lcd::Rect& deviceRect) const
{
    const lcd::Rect w = face_.onWindow(deviceRect);
    return RECT{w.left + origin_.x, w.top + origin_.y, w.right() + origin_.x, w.bottom() + origin_.y};
}

void DeviceWindow::setZoom(int zoom)
{
    if (fullScreen_) {
        // Taken up when full screen ends; until then the screen decides the size.
        windowedZoom_ = face::Placement::clampZoom(zoom);
        return;
    }
    face_.setZoom(zoom);
    const int width = lcd::kWindowWidth * face_.zoom();
    const int height = lcd::kWindowHeight * face_.zoom();
    if (centred_) {
        SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // Until PLAY the window waits wholly off the screen at any zoom: its bottom-right corner
        // stays where the design position puts it at the device's own size.
        SetWindowPos(hwnd_, nullptr, kDesignLeft + lcd::kWindowWidth - width, kDesignTop + lcd::kWindowHeight - height,
                     width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    placeHints();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void DeviceWindow::centre()
{
    const face::Point at =
        face::Placement::centredOrigin({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                       {lcd::kWindowWidth * face_.zoom(), lcd::kWindowHeight * face_.zoom()});
    centred_ = true;
    SetWindowPos(hwnd_, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE);
    SetForegroundWindow(hwnd_);
    // Drawn now, not when the queue next runs dry: what PLAY does next (hiding the splash) may
    // hold this thread for seconds (wine without a window manager waits that long for one to
    // withdraw the splash), and until its first paint the window shows whatever was on the
    // screen under it.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (fullScreenPending_)
        setFullScreen(true);
}

void DeviceWindow::setFullScreen(bool on)
{
    if (on == fullScreen_)
        return;
    if (on && !centred_) {
        fullScreenPending_ = true;
        return;
    }
    fullScreenPending_ = false;
    if (on) {
        GetWindowRect(hwnd_, &windowed_);
        windowedZoom_ = face_.zoom();
        MONITORINFO info{};
        info.cbSize = sizeof info;
        info.rcMonitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &info);
        const RECT& m = info.rcMonitor;
        const face::Size screen{m.right - m.left, m.bottom - m.top};
        face_.setZoom(face::ZoomFit::largestFitting(screen, {{{lcd::kWindowWidth, lcd::kWindowHeight}, {}}}));
        fullScreen_ = true;
        const face::Point at = face::Placement::centredOrigin(
            screen, {lcd::kWindowWidth * face_.zoom(), lcd::kWindowHeight * face_.zoom()});
        origin_ = POINT{at.x, at.y};
        SetWindowPos(hwnd_, HWND_TOP, m.left, m.top, screen.width, screen.height, SWP_FRAMECHANGED);
    } else {
        fullScreen_ = false;
        origin_ = POINT{};
        face_.setZoom(windowedZoom_);
        SetWindowPos(hwnd_, nullptr, windowed_.left, windowed_.top, lcd::kWindowWidth * face_.zoom(),
                     lcd::kWindowHeight * face_.zoom(), SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    placeHints();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void DeviceWindow::toggleFullScreen()
{
    setFullScreen(!fullScreen_);
    if (fullScreenChanged_)
        fullScreenChanged_(fullScreen_);
}

void DeviceWindow::setPlayControl(policy::PlayControl* play)
{
    play_ = play;
    if (menu_ && play_)
        menu_->addPlayItems();
    playChanged();
}

void DeviceWindow::playChanged()
{
    if (menu_ && play_)
        menu_->showPlayState(play_->paused(), play_->paused() || play_->gameInProgress(), play_->volume());
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void DeviceWindow::togglePause()
{
    if (play_)
        play_->togglePause();
}

void DeviceWindow::stepVolume(int delta)
{
    if (play_)
        play_->stepVolume(delta);
}

void DeviceWindow::runPlayItem(UINT id)
{
    if (!play_)
        return;
    if (id == PopupMenu::kPauseId)
        play_->togglePause();
    else if (id == PopupMenu::kLouderId)
        play_->stepVolume(1);
    else if (id == PopupMenu::kQuieterId)
        play_->stepVolume(-1);
    else if (id >= PopupMenu::kVolumeStepId && id <= PopupMenu::kVolumeStepId + policy::PlayControl::kMaxVolume)
        play_->setVolume(static_cast<int>(id - PopupMenu::kVolumeStepId));
}

void DeviceWindow::controllerKey(game::Key key, bool pressed)
{
    // Paused, the device hears nothing; a release still lets go of what was held before.
    if (pressed && deviceHeld())
        return;
    if (pressed)
        device_.FormKeyDown(key);
    else
        device_.FormKeyUp(key);
}

void DeviceWindow::moveWindowBy(int dx, int dy)
{
    // Full screen, the window stays where it is.
    if (fullScreen_)
        return;
    RECT w;
    GetWindowRect(hwnd_, &w);
    SetWindowPos(hwnd_, nullptr, w.left + dx, w.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DeviceWindow::openMenu(bool atPointer)
{
    if (!menu_)
        return;
    POINT at;
    if (atPointer) {
        GetCursorPos(&at);
    } else {
        RECT w;
        GetWindowRect(hwnd_, &w);
        at = POINT{(w.left + w.right) / 2, (w.top + w.bottom) / 2};  // the face's middle, full screen too
    }
    if (play_)
        playChanged();  // the pause item as the game stands now
    menuOpen_ = true;
    const UINT chosen = menu_->popup(hwnd_, at);
    menuOpen_ = false;
    if (PopupMenu::isCommand(chosen))
        runMenuCommand(PopupMenu::commandOf(chosen));
    else if (chosen != 0)
        runPlayItem(chosen);
}

void DeviceWindow::runMenuCommand(face::MenuCommand command)
{
    if (command_)
        command_(command);
}

int DeviceWindow::zoomLimit() const
{
    // Growing stops where the window would no longer fit the work area of its monitor.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTOPRIMARY), &info))
        return face::Placement::kMaxZoom;
    return face::ZoomFit::deviceLimit({info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top});
}

void DeviceWindow::zoomChanged(int zoom)
{
    setZoom(zoom);
    if (zoomChanged_)
        zoomChanged_(face_.zoom());
}

void DeviceWindow::toggleMute()
{
    if (muteToggle_)
        muteToggle_();
}

void DeviceWindow::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    // Drawn off the screen first, so the face never flickers under a segment. At a zoom the
    // face and the buttons are their pictures drawn at that size; the LCD's pictures are blown
    // up pixel by pixel.
    const int zoom = face_.zoom();
    const RECT& r = ps.rcPaint;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w > 0 && h > 0) {
        HDC buffer = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ old = SelectObject(buffer, bitmap);
        SetViewportOrgEx(buffer, -r.left, -r.top, nullptr);
        // Full screen, black around the face.
        FillRect(buffer, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const RECT faceArea{origin_.x, origin_.y, origin_.x + lcd::kWindowWidth * zoom,
                            origin_.y + lcd::kWindowHeight * zoom};
        FillRect(buffer, &faceArea, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const lcd::Rect dirty{r.left, r.top, w, h};
        face::forEachDraw(device_.lcd(), [&](const face::Draw& d) {
            const RECT place = onWindow(d.at);
            const lcd::Rect at{place.left, place.top, place.right - place.left, place.bottom - place.top};
            if (!at.intersects(dirty))
                return;
            const Picture& picture = pictures_.get(std::string(lcd::info(d.picture).name),
                                                   d.seeThroughWhite ? ResourcePictures::Ground::WhiteSeeThrough
                                                                     : ResourcePictures::Ground::AsDrawn,
                                                   zoom);
            if (picture.valid())
                picture.draw(buffer, at.left, at.top, std::min(at.width, picture.width()),
                             std::min(at.height, picture.height()));
        });
        if (play_ && play_->paused())
            paintPaused(buffer);
        SetViewportOrgEx(buffer, 0, 0, nullptr);
        BitBlt(dc, r.left, r.top, w, h, buffer, 0, 0, SRCCOPY);
        SelectObject(buffer, old);
        DeleteObject(bitmap);
        DeleteDC(buffer);
    }
    EndPaint(hwnd_, &ps);
}

void DeviceWindow::paintPaused(HDC dc)
{
    const int zoom = face_.zoom();
    const RECT faceArea{origin_.x, origin_.y, origin_.x + lcd::kWindowWidth * zoom,
                        origin_.y + lcd::kWindowHeight * zoom};
    // Dimmed as a whole, the LCD with it: nothing is drawn that looks like a segment.
    const auto shade = [dc](const RECT& r, BYTE alpha) {
        HDC black = CreateCompatibleDC(dc);
        HBITMAP pixel = CreateCompatibleBitmap(dc, 1, 1);
        HGDIOBJ old = SelectObject(black, pixel);
        SetPixel(black, 0, 0, RGB(0, 0, 0));
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
        AlphaBlend(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, black, 0, 0, 1, 1, blend);
        SelectObject(black, old);
        DeleteObject(pixel);
        DeleteDC(black);
    };
    shade(faceArea, 140);
    // The label in the band below the LCD.
    const RECT lcdArea = onWindow(lcd::rectOf(lcd::Element::Im_SchermoTop));
    HFONT font = CreateFontW(-14 * zoom, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    const wchar_t* label = L"PAUSED \u2013 P to go on";
    SIZE text{};
    GetTextExtentPoint32W(dc, label, lstrlenW(label), &text);
    const int boxWidth = text.cx + 16 * zoom;
    const int boxHeight = text.cy + 8 * zoom;
    const int centreX = (faceArea.left + faceArea.right) / 2;
    const int bandTop = lcdArea.bottom;
    const int top = bandTop + (faceArea.bottom - bandTop - boxHeight) / 2;
    RECT box{centreX - boxWidth / 2, top, centreX - boxWidth / 2 + boxWidth, top + boxHeight};
    shade(box, 200);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, label, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

POINT DeviceWindow::pointerOnWindow() const
{
    // From the pointer's screen place and where the window is now: a move of our own lands
    // before the next event's window coordinates know of it.
    POINT screen;
    GetCursorPos(&screen);
    RECT w;
    GetWindowRect(hwnd_, &w);
    return POINT{screen.x - w.left - origin_.x, screen.y - w.top - origin_.y};
}

void DeviceWindow::key(bool down, WPARAM vk, LPARAM flags)
{
    // Bit 30: the key was down before this message, an auto-repeat of a held key.
    const bool autoRepeat = down && (flags & (1 << 30)) != 0;
    if (down)
        face_.keyDown(keyCode(vk), modifiers(), autoRepeat);
    else
        face_.keyUp(keyCode(vk), false);
}

LRESULT DeviceWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Where on the face, which full screen sits off the window's corner.
    const int x = GET_X_LPARAM(lParam) - origin_.x;
    const int y = GET_Y_LPARAM(lParam) - origin_.y;
    const int held = heldButtons(wParam);
    switch (msg) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            face_.FormActivate();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The element that takes the press keeps the mouse until every button is up.
        if (face_.press(0, x, y, buttonOf(msg), held))
            SetCapture(hwnd_);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (held == face::kHeldNone && GetCapture() == hwnd_)
            ReleaseCapture();
        face_.release(0, x, y, buttonOf(msg), held);
        return 0;
    case WM_MOUSEMOVE: {
        const POINT at = pointerOnWindow();
        face_.move(0, at.x, at.y, held);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Taken away while a button is still down (another window grabbed the mouse): what the
        // press held is let go. Our own release at the last button-up changes nothing.
        if (reinterpret_cast<HWND>(lParam) != hwnd_
            && ((GetKeyState(VK_LBUTTON) | GetKeyState(VK_RBUTTON) | GetKeyState(VK_MBUTTON)) & 0x8000))
            face_.release(0, 0, 0, face::Button::None, face::kHeldNone, face::PointerKind::Mouse, true);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            const std::optional<face::Look> look = face_.lookAt(p.x - origin_.x, p.y - origin_.y);
            SetCursor(LoadCursorW(nullptr, cursorOf(look ? look->cursor : face::Cursor::Arrow)));
            return TRUE;
        }
        break;
    case WM_KEYDOWN: key(true, wParam, lParam); return 0;
    case WM_KEYUP: key(false, wParam, lParam); return 0;
    case WM_SYSKEYDOWN:
        // F10 comes as a system key; Alt+F4 and the rest stay the system's.
        if (wParam == VK_F10) {
            key(true, wParam, lParam);
            return 0;
        }
        break;
    case WM_KILLFOCUS: face_.focusLost(); return 0;
    case WM_SIZE:
        // Minimized, a game pauses by itself, and waits for the player when the window is back.
        if (wParam == SIZE_MINIMIZED && play_)
            play_->windowHidden();
        return 0;
    case WM_CONTEXTMENU: return 0;  // the menu opens at the right button's release
    case WM_TIMER:
        if (timer_)
            timer_(wParam);
        return 0;
    case WM_CLOSE:
        // The main window: however it is closed, the program ends with it, as a normal end.
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return byDefault(msg, wParam, lParam);
}

}  // namespace quillfin::win
