// ProgramMenu: the program's one pop-up menu in Qt, built from the shared menu model
// (face::Menu): items, captions, shortcuts shown beside them, the default item in bold.
#pragma once

#include "face/Menu.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace quillfin::dialogs {

struct ProgramMenu {
    // Each action is named as its item and carries out run(command) when triggered. The
    // shortcuts are bound to the menu itself, never application-wide: the window that pops
    // it up dispatches them (through the shared face).
    static std::unique_ptr<QMenu> build(const std::function<void(face::MenuCommand)>& run);

    // The desktop's own item, checked while the device stays above the other windows; placed
    // before Exit. Toggling it calls changed with the new state.
    static constexpr const char* kAlwaysOnTopName = "PM_AlwaysOnTop";
    static QAction* addAlwaysOnTop(QMenu& menu, bool checked, std::function<void(bool)> changed);
};

}  // namespace quillfin::dialogs
