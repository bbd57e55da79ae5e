// ProgramMenu: the program's one pop-up menu in Qt, built from the shared menu model
// (face::Menu): items, captions, shortcuts shown beside them, the default item in bold.
#pragma once

#include "face/Menu.h"

#include <functional>
#include <memory>

class QMenu;

namespace quillfin::dialogs {

struct ProgramMenu {
    // Each action is named as its item and carries out run(command) when triggered. The
    // shortcuts are bound to the menu itself, never application-wide: the window that pops
    // it up dispatches them (through the shared face).
    static std::unique_ptr<QMenu> build(const std::function<void(face::MenuCommand)>& run);
};

}  // namespace quillfin::dialogs
