#pragma once

#include <QIcon>

#include <array>

namespace quillfin::app {

// The program's icon at every size it is drawn in, for the windows and the task bar.
class ProgramIcon {
public:
    static constexpr std::array<int, 7> kSizes = {16, 24, 32, 48, 64, 128, 256};

    // All sizes from the embedded pictures, each read here: the program asks for it once its
    // first frame is out.
    static QIcon icon();
    static QString resourcePath(int size);
};

}  // namespace quillfin::app
