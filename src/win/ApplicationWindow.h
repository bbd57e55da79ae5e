// ApplicationWindow: the program's one task-bar entry, titled with the program's title. It is
// the owner of the device window and both dialogs, so that they get no entries of their own, and
// it has no area on the screen. Activated from the task bar, it hands the activation on to the
// window that was last active; minimized, its owned windows go with it. GUI thread only.
#pragma once

#include "win/OwnedWindow.h"

#include <windows.h>

#include <functional>

namespace quillfin::win {

class ApplicationWindow final : public OwnedWindow {
public:
    static constexpr const wchar_t* kClassName = L"QuillfinApplication";

    explicit ApplicationWindow(HICON icon);
    // Shown with no size, which puts the entry on the task bar.
    void show();
    // Called when the program is minimized from its task-bar entry.
    void setMinimizedHandler(std::function<void()> handler) { minimized_ = std::move(handler); }

private:
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

    std::function<void()> minimized_;
};

}  // namespace quillfin::win
