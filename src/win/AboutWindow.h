// AboutWindow: AboutForm on Win32, the black 275 x 224 window with the banner in its raised
// frame and five caption/value lines, first shown at the screen's top-left. Client pixels.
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

    AboutWindow(ResourcePictures& pictures, HICON icon);
    ~AboutWindow() override;
    // Visible and in front, where it was last (the top-left corner the first time).
    void show();

private:
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paint();

    ResourcePictures& pictures_;
    HFONT caption_;
    HFONT value_;
    face::Placement::AboutPlace place_;
};

}  // namespace quillfin::win
