// XCursorShape: the cursor the X server shows now (XFixes), as one line that is equal for
// equal cursors: its size, hot spot and a digest of its ARGB pixels.
#pragma once

#include <string>

namespace quillfin::e2e {

class XCursorShape {
public:
    // Empty when there is no X display or it has no XFixes.
    static std::string current();
};

}  // namespace quillfin::e2e
