#include "win/ApplicationWindow.h"

#include "face/Texts.h"
#include "win/WinText.h"

#include <string>

namespace quillfin::win {

ApplicationWindow::ApplicationWindow(HICON icon)
{
    const std::wstring title = WinText::wide(std::string(face::Texts::title()));
    // A caption and a minimize box, so that the task bar offers restore and close for it.
    create({kClassName, icon, nullptr}, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, title.c_str(), 0, 0, 0,
           0);
    // The frame that AdjustWindowRectEx adds goes too: the window takes no room at all.
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ApplicationWindow::show()
{
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

LRESULT ApplicationWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ACTIVATE:
        // It has nothing to show: the window the user last had in front takes the activation.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            HWND last = GetLastActivePopup(hwnd_);
            if (last && last != hwnd_ && IsWindowVisible(last))
                SetActiveWindow(last);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd_, &ps);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_GETMINMAXINFO:
        // No smallest size for a captioned window: it is to take no room at all.
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{0, 0};
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED && minimized_)
            minimized_();
        break;
    case WM_CLOSE:
        // Closed from the task bar: the program ends, as with Exit.
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return byDefault(msg, wParam, lParam);
}

}  // namespace quillfin::win
