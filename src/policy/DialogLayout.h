// DialogLayout: where the splash's and the about window's controls lie, as data every frontend
// takes (the Qt dialogs, the Windows windows, the page's style at its build). Client pixels of
// the window, at a zoom of face::Placement's range; plain constants, any thread.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quillfin::policy {

class DialogLayout {
public:
    enum class Window { SplashForm, AboutForm };

    struct Box {
        Window window;
        std::string_view name;  // the control's name
        int left;
        int top;
        int width;
        int height;
    };

    // Every control at the device's own size, in the order the windows are built.
    static std::span<const Box> boxes();
    // The control of that name at a zoom (clamped to face::Placement's range); none for a name
    // no window has.
    static std::optional<Box> box(std::string_view name, int zoom = 1);
};

}  // namespace quillfin::policy
