// DialogAccessibility: how the splash and about windows read to a screen reader (AT-SPI through
// Qt's accessibility): as dialogs, named by their captions, with links as links. GUI thread.
#pragma once

namespace quillfin::dialogs {

// Qt reads a window that is not a QDialog as a plain frame and a label as static text: the
// splash and the about window are dialogs in every other sense, and the splash's two links are
// links, so they are read as such. Installed once, before the windows are shown.
class DialogAccessibility {
public:
    static void install();
};

}  // namespace quillfin::dialogs
