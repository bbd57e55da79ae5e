// WebFrontend: what the shared face asks of the page's window (moveBy(dx, dy), openMenu(atPointer),
// menuCommand(name) of the page's webHost), and what the shared rules decide: the pause of a game
// and the volume by the page's play control, Ctrl+M by its sound switch. Points are canvas
// pixels; the page's one thread.
#pragma once

#include "face/Frontend.h"
#include "policy/PlayControl.h"
#include "policy/SoundSwitch.h"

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

    // The page's play control and sound switch, once there are (both outlive the frontend's
    // use of them).
    void setRules(policy::PlayControl* control, policy::SoundSwitch* sound)
    {
        playControl_ = control;
        sound_ = sound;
    }
    bool pauseOffered() const override { return playControl_ != nullptr; }
    void togglePause() override;
    bool volumeOffered() const override { return playControl_ != nullptr; }
    void stepVolume(int delta) override;
    bool deviceHeld() const override { return playControl_ && playControl_->deviceHeld(); }

private:
    emscripten::val page_;
    policy::PlayControl* playControl_ = nullptr;
    policy::SoundSwitch* sound_ = nullptr;
};

}  // namespace quillfin::web
