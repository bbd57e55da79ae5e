// SplashWindow: SplashForm on Win32, the black 269 x 293 start window with the title, version,
// the boxed handheld, two links and PLAY, centred on the screen. Client pixels.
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

    SplashWindow(ResourcePictures& pictures, HICON icon);
    ~SplashWindow() override;
    // Shown centred and brought to the front; never again once PLAY has hidden it.
    void show();
    bool played() const { return played_; }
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

    ResourcePictures& pictures_;
    HWND play_button_ = nullptr;
    HFONT heading_;
    HFONT link_;
    HFONT button_;
    std::function<void()> play_;
    std::function<void()> firstPaint_;
    bool played_ = false;
};

}  // namespace quillfin::win
