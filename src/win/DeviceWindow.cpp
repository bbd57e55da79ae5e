#include "win/DeviceWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace quillfin::win {

using lcd::Element;
using lcd::Kind;

namespace {

struct ButtonLook {
    Element element;
    const wchar_t* cursor;
    const wchar_t* hint;
};

const ButtonLook kButtonLooks[] = {
    {Element::Puls_Time, IDC_HAND, L"Click to view current time (hold to view alarm time)"},
    {Element::Puls_ACL, IDC_HAND, L"Click to reset game"},
    {Element::Puls_Left, IDC_HELP, L"Use left arrow key to start/move left"},
    {Element::Puls_Right, IDC_HELP, L"Use right arrow key to start/move right"},
    {Element::Puls_Alarm, IDC_HELP, L"Button disabled"},
};

const ButtonLook* lookOf(std::optional<Element> e)
{
    if (!e)
        return nullptr;
    for (const ButtonLook& look : kButtonLooks) {
        if (look.element == *e)
            return &look;
    }
    return nullptr;
}

// Only the two arrows matter to the device; every other key still reaches it.
game::Key deviceKey(WPARAM vk)
{
    if (vk == VK_LEFT)
        return game::Key::Left;
    if (vk == VK_RIGHT)
        return game::Key::Right;
    return game::Key::Other;
}

bool held(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

}  // namespace

DeviceWindow::DeviceWindow(timing::Scheduler& scheduler, const timing::TimeOfDay& timeOfDay, timing::Random& random,
                           game::Host& host, ResourcePictures& pictures, HICON icon)
    : device_(scheduler, timeOfDay, random, host),
      pictures_(pictures)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DeviceWindow::windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = icon;
    wc.hIconSm = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
    hwnd_ = CreateWindowExW(WS_EX_APPWINDOW, kClassName, kTitle, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, kDesignLeft,
                            kDesignTop, lcd::kWindowWidth, lcd::kWindowHeight, nullptr, nullptr, wc.hInstance, this);
    addHints();
    device_.setChangeListener([this](const lcd::Rect& r) {
        const RECT dirty{r.left, r.top, r.right(), r.bottom()};
        InvalidateRect(hwnd_, &dirty, FALSE);
    });
}

DeviceWindow::~DeviceWindow()
{
    device_.setChangeListener({});
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void DeviceWindow::show()
{
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

void DeviceWindow::addHints()
{
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_)
        return;
    for (const ButtonLook& look : kButtonLooks) {
        const lcd::Rect& r = lcd::rectOf(look.element);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = static_cast<UINT_PTR>(lcd::index(look.element));
        tool.rect = RECT{r.left, r.top, r.right(), r.bottom()};
        tool.lpszText = const_cast<wchar_t*>(look.hint);
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

POINT DeviceWindow::centredOn(int screenWidth, int screenHeight)
{
    return POINT{std::max(0, (screenWidth - lcd::kWindowWidth) / 2),
                 std::max(0, (screenHeight - lcd::kWindowHeight) / 2)};
}

std::optional<Element> DeviceWindow::elementAt(int x, int y) const
{
    for (auto it = lcd::kCatalogue.rbegin(); it != lcd::kCatalogue.rend(); ++it) {
        if (device_.lcd().lit(it->id) && it->rect.contains(x, y))
            return it->id;
    }
    return std::nullopt;
}

void DeviceWindow::FormActivate()
{
    if (!FirstActivation)
        return;
    FirstActivation = false;
    if (firstActivation_)
        firstActivation_();
}

void DeviceWindow::Im_BaseMouseDown(int x, int y)
{
    DragX = x;
    DragY = y;
}

void DeviceWindow::Im_BaseMouseMove(bool leftHeld, int x, int y)
{
    if (!leftHeld)
        return;
    // Two moves, top first: the pressed point stays under the pointer.
    RECT w;
    GetWindowRect(hwnd_, &w);
    SetWindowPos(hwnd_, nullptr, w.left, w.top + y - DragY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(hwnd_, &w);
    SetWindowPos(hwnd_, nullptr, w.left + x - DragX, w.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DeviceWindow::controllerKey(game::Key key, bool pressed)
{
    if (pressed)
        device_.FormKeyDown(key);
    else
        device_.FormKeyUp(key);
}

LRESULT CALLBACK DeviceWindow::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<DeviceWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<DeviceWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->handle(msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

void DeviceWindow::drawInto(HDC dc, const RECT& dirty)
{
    const lcd::Rect dirtyRect{dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top};
    for (const lcd::ElementInfo& info : lcd::kCatalogue) {
        if (info.kind != Kind::Face && !device_.lcd().lit(info.id))
            continue;
        if (!info.rect.intersects(dirtyRect))
            continue;
        const Picture* picture = nullptr;
        constexpr auto kLcd = ResourcePictures::Ground::WhiteSeeThrough;
        if (info.kind == Kind::DigitPlace) {
            const int glyph = device_.lcd().picture(info.id);
            if (glyph != lcd::Lcd::kNoGlyph)
                picture = &pictures_.get(std::string(lcd::info(lcd::glyphElement(glyph)).name), kLcd);
        } else if (info.kind == Kind::Segment) {
            picture = &pictures_.get(std::string(info.name), kLcd);
        } else if (info.kind == Kind::Face || info.kind == Kind::Button) {
            picture = &pictures_.get(std::string(info.name));
        }
        if (picture && picture->valid())
            picture->draw(dc, info.rect.left, info.rect.top, std::min(info.rect.width, picture->width()),
                          std::min(info.rect.height, picture->height()));
    }
}

void DeviceWindow::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    // Drawn off the screen first, so the face never flickers under a segment.
    const RECT& r = ps.rcPaint;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w > 0 && h > 0) {
        HDC buffer = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ old = SelectObject(buffer, bitmap);
        SetViewportOrgEx(buffer, -r.left, -r.top, nullptr);
        const RECT all{r.left, r.top, r.right, r.bottom};
        FillRect(buffer, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        drawInto(buffer, r);
        SetViewportOrgEx(buffer, 0, 0, nullptr);
        BitBlt(dc, r.left, r.top, w, h, buffer, 0, 0, SRCCOPY);
        SelectObject(buffer, old);
        DeleteObject(bitmap);
        DeleteDC(buffer);
    }
    EndPaint(hwnd_, &ps);
}

void DeviceWindow::deliver(Element target, Phase phase, std::optional<game::MouseButton> button, WPARAM keys, POINT at)
{
    const lcd::Rect& r = lcd::rectOf(target);
    const int x = at.x - r.left;
    const int y = at.y - r.top;
    switch (target) {
    case Element::Im_Base:
    case Element::Im_SchermoTop:
        if (phase == Phase::Press)
            Im_BaseMouseDown(x, y);
        else if (phase == Phase::Move)
            Im_BaseMouseMove((keys & MK_LBUTTON) != 0, x, y);
        break;
    case Element::Puls_Time:
        if (button && phase == Phase::Press)
            device_.Puls_TimeMouseDown(*button);
        else if (button && phase == Phase::Release)
            device_.Puls_TimeMouseUp(*button);
        break;
    case Element::Puls_ACL:
        if (button && phase == Phase::Press)
            device_.Puls_ACLMouseDown(*button);
        else if (button && phase == Phase::Release)
            device_.Puls_ACLMouseUp(*button);
        break;
    default:
        // GAME A, GAME B and ALARM take the press and do nothing with it.
        break;
    }
}

void DeviceWindow::mouse(Phase phase, std::optional<game::MouseButton> button, WPARAM keys, POINT at)
{
    constexpr WPARAM kButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
    if (phase == Phase::Press) {
        // A press with no other button held starts a new gesture.
        WPARAM own = 0;
        if (button == game::MouseButton::Left)
            own = MK_LBUTTON;
        else if (button == game::MouseButton::Right)
            own = MK_RBUTTON;
        else if (button == game::MouseButton::Middle)
            own = MK_MBUTTON;
        if ((keys & kButtons & ~own) == 0)
            capture_.reset();
        if (!capture_) {
            capture_ = elementAt(at.x, at.y);
            if (capture_)
                SetCapture(hwnd_);
        }
        if (capture_)
            deliver(*capture_, phase, button, keys, at);
        return;
    }
    if (phase == Phase::Move) {
        if (capture_) {
            // From the pointer's screen place and where the window is now: a move of our own
            // lands before the next event's window coordinates know of it.
            POINT screen;
            GetCursorPos(&screen);
            RECT w;
            GetWindowRect(hwnd_, &w);
            deliver(*capture_, phase, button, keys, POINT{screen.x - w.left, screen.y - w.top});
        }
        return;
    }
    if (capture_) {
        const Element target = *capture_;
        if ((keys & kButtons) == 0) {
            capture_.reset();
            ReleaseCapture();
        }
        deliver(target, phase, button, keys, at);
    }
    if (button == game::MouseButton::Right && menu_) {
        POINT screen = at;
        ClientToScreen(hwnd_, &screen);
        menu_->popup(hwnd_, screen);
    }
}

bool DeviceWindow::keyDown(WPARAM vk, LPARAM flags)
{
    const bool repeat = (flags & (1 << 30)) != 0;
    const bool ctrl = held(VK_CONTROL);
    const bool shift = held(VK_SHIFT);
    const bool alt = held(VK_MENU);
    // The menu's shortcuts are plain keys and come before the device.
    if (!ctrl && !shift && !alt && menu_ && menu_->shortcut(vk))
        return true;
    if (vk == VK_APPS || (vk == VK_F10 && shift && !ctrl)) {
        if (menu_) {
            POINT centre{lcd::kWindowWidth / 2, lcd::kWindowHeight / 2};
            ClientToScreen(hwnd_, &centre);
            menu_->popup(hwnd_, centre);
        }
        return true;
    }
    if (vk == 'M' && ctrl && !shift && !alt) {
        if (!repeat && muteToggle_)
            muteToggle_();
        return true;
    }
    // Repeats reach the device too: the held arrow keeps its key down, and the device's own
    // latch makes one move of one press.
    device_.FormKeyDown(deviceKey(vk));
    return true;
}

LRESULT DeviceWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            FormActivate();
        return 0;
    case WM_LBUTTONDOWN: mouse(Phase::Press, game::MouseButton::Left, wParam, at); return 0;
    case WM_RBUTTONDOWN: mouse(Phase::Press, game::MouseButton::Right, wParam, at); return 0;
    case WM_MBUTTONDOWN: mouse(Phase::Press, game::MouseButton::Middle, wParam, at); return 0;
    case WM_LBUTTONUP: mouse(Phase::Release, game::MouseButton::Left, wParam, at); return 0;
    case WM_RBUTTONUP: mouse(Phase::Release, game::MouseButton::Right, wParam, at); return 0;
    case WM_MBUTTONUP: mouse(Phase::Release, game::MouseButton::Middle, wParam, at); return 0;
    case WM_MOUSEMOVE: mouse(Phase::Move, std::nullopt, wParam, at); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd_)
            capture_.reset();
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            const ButtonLook* look = lookOf(elementAt(p.x, p.y));
            SetCursor(LoadCursorW(nullptr, look ? look->cursor : IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_KEYDOWN: keyDown(wParam, lParam); return 0;
    case WM_KEYUP: device_.FormKeyUp(deviceKey(wParam)); return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F10) {
            keyDown(wParam, lParam);
            return 0;
        }
        break;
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
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

}  // namespace quillfin::win
