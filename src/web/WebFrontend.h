// WebFrontend: what the shared face asks of the page's window (moveBy(dx, dy), openMenu(atPointer),
// menuCommand(name), toggleMute() of the page's webHost), and the pause of a game by P through
// the page's play control. Points are canvas pixels; the page's one thread.
#pragma once

#include "face/Frontend.h"
#include "policy/PlayControl.h"

#include <emscripten/val.h>

namespace quillfin::web {

// The page has no window-system drag and sizes the canvas to fit by itself.
class WebFrontend final : public face::Frontend {
public:
    explicit WebFrontend(emscripten::val page) : page_(std::move(page)) {}

    void moveWindowBy(int dx, int dy) override;
    void openMenu(bool atPointer) override;
    void runMenuCommand(face::MenuCommand command) override;
    void zoomChanged(int) override {}
    void toggleMute() override;

    // The page's play control, once there is one (it outlives the frontend's use of it).
    void setPlayControl(policy::PlayControl* control) { playControl_ = control; }
    bool pauseOffered() const override { return playControl_ != nullptr; }
    void togglePause() override;
    bool deviceHeld() const override { return playControl_ && playControl_->deviceHeld(); }

private:
    emscripten::val page_;
    policy::PlayControl* playControl_ = nullptr;
};

}  // namespace quillfin::web
