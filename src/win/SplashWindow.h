// SplashWindow: SplashForm on Win32, the black 269 x 293 start window with the title, version,
// the boxed handheld, two links and PLAY, centred on the screen; all of it a whole multiple of
// that size at the device's zoom. Client pixels. From the keyboard, Return or Space is PLAY; Tab
// and Shift+Tab go through the links, where Return or Space opens the one marked and Esc goes
// back to PLAY.
#pragma once

#include "face/Placement.h"
#include "win/OwnedWindow.h"
#include "win/ResourcePictures.h"

#include <windows.h>

#include <functional>
#include <string>

namespace quillfin::win {

class SplashWindow final : public OwnedWindow {
public:
    static constexpr int kClientWidth = face::Placement::kSplashClient.width;
    static constexpr int kClientHeight = face::Placement::kSplashClient.height;
    static constexpr int kPlayId = IDOK;

    SplashWindow(ResourcePictures& pictures, HICON icon, HWND owner);
    ~SplashWindow() override;
    // Shown centred and brought to the front; never again once PLAY has hidden it.
    void show();
    bool played() const { return played_; }
    // The layout at this whole multiple of its size (fonts, places, pictures).
    void setZoom(int zoom);
    int zoom() const { return zoom_; }
    // The link the keyboard is on: 0 none (Return is PLAY), 1 the web link, 2 the e-mail link.
    int focusedLink() const { return focusedLink_; }
    void setPlayHandler(std::function<void()> handler) { play_ = std::move(handler); }
    // Called once the window has painted for the first time: the program's first frame.
    void setFirstPaintHandler(std::function<void()> handler) { firstPaint_ = std::move(handler); }
    // Hands a path or a link to the shell: owner this window, verb open, no parameters, the
    // working directory the current one, shown normally; its result is not looked at.
    void shellOpen(const std::wstring& target) const;

    void Puls_PlayClick();
    void La_HttpClick() const;
    void La_EmailClick() const;

private:
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paint();
    int linkAt(POINT p) const;
    void key(WPARAM vk);
    void makeFonts();
    void deleteFonts();
    void setFocusedLink(int link);

    ResourcePictures& pictures_;
    HWND play_button_ = nullptr;
    HFONT heading_;
    HFONT link_;
    HFONT button_;
    std::function<void()> play_;
    std::function<void()> firstPaint_;
    bool played_ = false;
    int zoom_ = 1;
    int focusedLink_ = 0;
};

}  // namespace quillfin::win
