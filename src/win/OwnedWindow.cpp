/*
 * Ties a Win32 window to a C++ object through the window's user data. create() hands the object
 * over as the creation parameter, windowProc() stores it at WM_NCCREATE, and from then on messages
 * go to handle() until the destructor cuts the tie.
 */
#include "win/OwnedWindow.h"

namespace quillfin::win {

OwnedWindow::~OwnedWindow()
{
    if (hwnd_) {
        // The derived part of the object is already gone here, so the messages DestroyWindow sends
        // must end in DefWindowProcW and not in the virtual handle().
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void OwnedWindow::create(const Class& windowClass, DWORD style, DWORD exStyle, const wchar_t* caption, int left,
                         int top, int width, int height, HWND owner)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &OwnedWindow::windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = windowClass.icon;
    wc.hIconSm = windowClass.icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = windowClass.background;
    wc.lpszClassName = windowClass.name;
    RegisterClassExW(&wc);
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    CreateWindowExW(exStyle, windowClass.name, caption, style, left, top, frame.right - frame.left,
                    frame.bottom - frame.top, owner, nullptr, wc.hInstance, this);
}

LRESULT CALLBACK OwnedWindow::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<OwnedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set here because handle() already runs, and may need hwnd_, before CreateWindowExW
        // returns.
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<OwnedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->handle(msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace quillfin::win
