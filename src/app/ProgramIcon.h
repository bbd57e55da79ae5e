// ProgramIcon: the program's icon for its windows and the task bar, from the embedded pictures
// (":/assets/icon-<size>.png", one for each size in pixels it is drawn at).
#pragma once

#include <QIcon>

namespace quillfin::app {

class ProgramIcon {
public:
    // Every size the pictures hold, each added from its own picture: the program asks for it
    // once its first frame is out.
    static QIcon icon();
};

}  // namespace quillfin::app
