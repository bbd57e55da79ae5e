// AboutWindow: AboutForm on Win32, the black 275 x 224 window with the banner in its raised
// frame and five caption/value lines, first shown at the screen's top-left. Client pixels.
#pragma once

#include "face/Placement.h"
#include "win/ResourcePictures.h"

#include <windows.h>

namespace quillfin::win {

class AboutWindow {
public:
    static constexpr int kClientWidth = 275;
    static constexpr int kClientHeight = 224;

    AboutWindow(ResourcePictures& pictures, HICON icon);
    ~AboutWindow();
    AboutWindow(const AboutWindow&) = delete;
    AboutWindow& operator=(const AboutWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // Visible and in front, where it was last (the top-left corner the first time).
    void show();

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void paint();

    ResourcePictures& pictures_;
    HWND hwnd_ = nullptr;
    HFONT caption_;
    HFONT value_;
    face::Placement::AboutPlace place_;
};

}  // namespace quillfin::win
