#pragma once

#include "Desktop.h"
#include "QuillfinProcess.h"
#include "Screen.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

namespace quillfin::e2e {

// The program from start to the moment it is played: started, its device window found, and
// (play) brought onto the screen the way the user does it. Throws when a step cannot be done.
class DeviceSession {
public:
    static constexpr const char* kSplashTitle = "About Quillfin...";
    // PLAY, in the splash dialog's client coordinates.
    static constexpr QPoint kPlayCentre{102 + 65 / 2, 258 + 25 / 2};

    explicit DeviceSession(QuillfinProcess::Options options);

    QuillfinProcess& process() { return process_; }
    // Starts the program and waits for its device window.
    void start();
    Desktop::WindowId window() const { return window_; }
    std::optional<Desktop::WindowId> splash() const;
    // Where PLAY centres the device window on this screen.
    static QPoint centredOrigin();
    // PLAY; then the device window is where it says and is given the keyboard.
    void play();
    QPoint origin() const { return origin_; }
    QPoint toScreen(QPoint windowPos) const { return origin_ + windowPos; }
    const Screen& screen() const { return *screen_; }
    void focus() const { Desktop::focus(window_); }

private:
    QuillfinProcess process_;
    Desktop::WindowId window_ = 0;
    QPoint origin_;
    std::unique_ptr<Screen> screen_;
};

}  // namespace quillfin::e2e
