// WindowLossWatcher: ends the program, with status 1 and a line on stderr, when another X client
// destroys one of its windows. Filters the X events of the GUI thread; ids are X window ids.
#pragma once

#include <QAbstractNativeEventFilter>

namespace quillfin::app {

// A window destroyed under the program (xkill, a script, a broken window manager) leaves Qt
// holding a window that no longer exists: the program would run on with nothing on the screen
// and no way to reach it. A window Qt destroys itself (on closing, or to make it anew) no longer
// has that id by the time the server's notice arrives, so only another client's doing ends it.
class WindowLossWatcher final : public QAbstractNativeEventFilter {
public:
    // Installs itself on the running application when it is an X11 one; elsewhere it does nothing.
    WindowLossWatcher();
    ~WindowLossWatcher() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The exit status of a program whose window was destroyed under it.
    static constexpr int kExitStatus = 1;

private:
    bool installed_ = false;
};

}  // namespace quillfin::app
