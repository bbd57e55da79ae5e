// AboutWindow: AboutForm on Win32, the black 275 x 224 window with the banner in its raised
// frame and five caption/value lines, first shown at the screen's top-left; all of it a whole
// multiple of that size at the device's zoom. Client pixels. Esc closes it as its close button.
#pragma once
#include "face/Placement.h"
#include "win/OwnedWindow.h"
#include "win/ResourcePictures.h"

#include <windows.h>

namespace quillfin::win {

class AboutWindow final : public OwnedWindow {
public:
    static constexpr int kClientWidth = face::Placement::kAboutClient.width;
    static constexpr int kClientHeight = face::Placement::kAboutClient.height;

    AboutWindow(ResourcePictures& pictures, HICON icon, HWND owner);
    ~AboutWindow() override;
    // Visible and in front, where it was last (the top-left corner the first time).
    void show();
    // The layout at this whole multiple of its size (fonts, places, the banner).
    void setZoom(int zoom);

private:
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paint();

    ResourcePictures& pictures_;
    void makeFonts();
    void deleteFonts();

    HFONT caption_ = nullptr;
    HFONT value_ = nullptr;
    int zoom_ = 1;
    face::Placement::AboutPlace place_;
};

}  // namespace quillfin::win
