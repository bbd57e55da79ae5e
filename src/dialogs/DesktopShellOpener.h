// DesktopShellOpener: the ShellOpener that hands documents and links to the desktop.
#pragma once

#include "dialogs/ShellOpener.h"

namespace quillfin::dialogs {

// Opens through QDesktopServices. A local file that is not there is not handed over at all:
// some desktops answer a missing file with an error window of their own, and the program
// promises to stay silent when a document is missing.
class DesktopShellOpener final : public ShellOpener {
public:
    void open(const QUrl& target) override;
};

}  // namespace quillfin::dialogs
