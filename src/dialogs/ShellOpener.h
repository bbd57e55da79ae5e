// ShellOpener: the one way documents and links reach the desktop shell, so tests can watch it.
#pragma once

#include <QUrl>

namespace quillfin::dialogs {

// The one door to the desktop shell: documents and links go through it so that tests can see
// what would have been opened without starting a browser.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // Hands the target to the shell. Whatever the shell makes of it is not our business: no
    // result, no message.
    virtual void open(const QUrl& target) = 0;

    // The opener used when none is given: the desktop's own handlers.
    static ShellOpener& desktop();
};

}  // namespace quillfin::dialogs
