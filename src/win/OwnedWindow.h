// OwnedWindow: a top-level window of a class of its own whose messages go to the C++ object
// that made it, and which goes with that object. Screen pixels; sizes are of the client area.
#pragma once

#include <windows.h>

namespace quillfin::win {

class OwnedWindow {
public:
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;

    HWND hwnd() const { return hwnd_; }

protected:
    OwnedWindow() = default;
    // The window's messages stop reaching handle() before it is destroyed.
    virtual ~OwnedWindow();

    struct Class {
        const wchar_t* name;
        HICON icon;
        HBRUSH background;  // none: the window paints all of itself
    };
    // Registers the class and makes the hidden window with its top-left at left, top and a
    // client area of width x height, the frame around it. To be called from the constructor
    // of the class that handles the messages: handle() gets them from the creation on.
    // An owner, when given, keeps the window off the task bar and above it.
    void create(const Class& windowClass, DWORD style, DWORD exStyle, const wchar_t* caption, int left, int top,
                int width, int height, HWND owner = nullptr);
    virtual LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    LRESULT byDefault(UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcW(hwnd_, msg, wParam, lParam); }

    HWND hwnd_ = nullptr;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace quillfin::win
