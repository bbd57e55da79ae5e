// ApplicationWindow: the program's one task-bar entry, titled with the program's title. It is
// the owner of the device window and both dialogs, so that they get no entries of their own, and
// it has no area on the screen. Activated from the task bar, it hands the activation on to the
// window that was last active; minimized, its owned windows go with it. GUI thread only.
#pragma once

#include "win/OwnedWindow.h"

#include <windows.h>

namespace quillfin::win {

class ApplicationWindow final : public OwnedWindow {
public:
    static constexpr const wchar_t* kClassName = L"QuillfinApplication";

    explicit ApplicationWindow(HICON icon);
    // Shown with no size, which puts the entry on the task bar.
    void show();

private:
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace quillfin::win
