// Frontend: what the shared face asks of the window system it runs on. Distances are window
// pixels (device pixels times the zoom); everything is called on the thread of the input.
#pragma once

#include "face/Menu.h"
#include "face/Placement.h"

namespace quillfin::face {

class Frontend {
public:
    virtual ~Frontend() = default;

    // Moves the device window by this much; the drag moves it twice, down first, then across.
    virtual void moveWindowBy(int dx, int dy) = 0;
    // Where the window system moves windows itself, it is asked once per press; false when it
    // would not start. Not called where windowSystemDrags() is false.
    virtual bool windowSystemDrags() const { return false; }
    virtual bool startSystemMove() { return false; }
    // The pop-up menu: at the pointer, or (from the keyboard) over the window's middle.
    virtual void openMenu(bool atPointer) = 0;
    // Carries out an enabled menu item, chosen by its shortcut.
    virtual void runMenuCommand(MenuCommand command) = 0;
    // The zoom changed from the keyboard; the window takes the new size.
    virtual void zoomChanged(int zoom) = 0;
    // Sound off or on (Ctrl+M).
    virtual void toggleMute() = 0;
    // The largest zoom the keyboard may grow the window to now (the screen's room for it);
    // a zoom already larger is kept, growing stops.
    virtual int zoomLimit() const { return Placement::kMaxZoom; }
    // While true (full screen, say), the screen decides the size and the zoom keys do nothing.
    virtual bool zoomFixed() const { return false; }
    // F11: full screen on or off. Where the window offers none, the key goes to the device like
    // any other.
    virtual bool fullScreenOffered() const { return false; }
    virtual void toggleFullScreen() {}
    // P: a game paused or resumed; Ctrl+Up and Ctrl+Down: the volume a step up or down. Where
    // the window offers neither, the keys go to the device like any other.
    virtual bool pauseOffered() const { return false; }
    virtual void togglePause() {}
    virtual bool volumeOffered() const { return false; }
    virtual void stepVolume(int /*delta*/) {}
    // While true (a paused game) the device hears none of the player's keys and presses; the
    // window's own keys and the menu still work.
    virtual bool deviceHeld() const { return false; }
};

}  // namespace quillfin::face
