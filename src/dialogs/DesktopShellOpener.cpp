/*
 * Checks a target and passes it to the desktop's handler, through one opener shared by the callers
 * of desktop().
 */
#include "dialogs/DesktopShellOpener.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace quillfin::dialogs {

void DesktopShellOpener::open(const QUrl& target)
{
    if (target.isLocalFile() && !QFileInfo::exists(target.toLocalFile()))
        return;
    (void)QDesktopServices::openUrl(target);
}

ShellOpener& ShellOpener::desktop()
{
    // Made at the first call and kept until the program ends, so callers never delete it.
    static DesktopShellOpener opener;
    return opener;
}

}  // namespace quillfin::dialogs
