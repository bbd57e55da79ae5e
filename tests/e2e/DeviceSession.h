#pragma once

#include "Desktop.h"
#include "QuillfinProcess.h"
#include "Screen.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

namespace quillfin::e2e {

// The program from start to the moment it is played: started, its splash found, and (play)
// the device brought onto the screen the way the user does it. On X11 the windows are found by
// their titles; on Wayland, where no client learns of another's windows, by their own pictures
// on the screen. Throws when a step cannot be done.
class DeviceSession {
public:
    static constexpr const char* kSplashTitle = "About Quillfin...";
    static constexpr const char* kAboutTitle = "About the author...";
    // PLAY, in the splash dialog's client coordinates.
    static constexpr QPoint kPlayCentre{102 + 65 / 2, 258 + 25 / 2};
    // A spot of the face with no key, no LCD and no drawing that changes.
    static constexpr QPoint kPlainFace{20, 300};

    explicit DeviceSession(QuillfinProcess::Options options);

    QuillfinProcess& process() { return process_; }
    // Starts the program and waits for its splash, and for the device window where the
    // program shows it before PLAY (an X server alone).
    void start();
    // The device window's X id (X11 only; 0 before it is shown).
    Desktop::WindowId window() const { return window_; }
    // The splash's client area on the screen, when it is shown.
    std::optional<QRect> splashArea(int timeoutMs = 10000) const;
    // The about window's client area on the screen, when it is shown.
    std::optional<QRect> aboutArea(int timeoutMs = 10000) const;
    // The device window's X id when X shows it (its place may be off the screen).
    std::optional<Desktop::WindowId> shownDeviceWindow() const;
    // Where the device's face is seen on the screen now.
    std::optional<QPoint> deviceSeenAt() const;
    // Where PLAY centres the device window on this screen.
    static QPoint centredOrigin();
    // PLAY; then the device window is found where the window system put it and is given the
    // keyboard.
    void play();
    QPoint origin() const { return origin_; }
    QPoint toScreen(QPoint windowPos) const { return origin_ + windowPos; }
    const Screen& screen() const { return *screen_; }
    // Gives the device window the keyboard: by the X server or the window manager, or on
    // Wayland as a user does, by a click on the face.
    void focus() const;
    // Takes the device as seen on the screen now, without PLAY: after the program itself moved
    // it (full screen and back, say). The window is looked up again on X11.
    void adopt(QPoint origin);
    // Drags the device window by its face, pointer step by step, then looks where it went.
    void drag(QPoint by);

private:
    void settleAt(QPoint origin);

    QuillfinProcess process_;
    Desktop::WindowId window_ = 0;
    QPoint origin_;
    std::unique_ptr<Screen> screen_;
};

}  // namespace quillfin::e2e
