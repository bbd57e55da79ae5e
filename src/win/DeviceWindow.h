// DeviceWindow: Form1 on Win32, the borderless picture of the handheld (611 x 319 screen pixels
// times the zoom). Win32 plumbing over the shared face: it paints the face's draw list from the
// embedded pictures, hands it the pointer and the keys, and carries out what it asks.
#pragma once

#include "face/DeviceFace.h"
#include "face/Frontend.h"
#include "game/Device.h"
#include "lcd/Catalogue.h"
#include "policy/PlayControl.h"
#include "win/OwnedWindow.h"
#include "win/PopupMenu.h"
#include "win/ResourcePictures.h"

#include <windows.h>

#include <functional>

namespace quillfin::win {

class DeviceWindow final : public OwnedWindow, private face::Frontend {
public:
    static constexpr const wchar_t* kClassName = L"QuillfinForm1";
    // The design position: wholly off the screen until PLAY centres the window.
    static constexpr int kDesignLeft = -650;
    static constexpr int kDesignTop = -400;

    DeviceWindow(timing::Scheduler& scheduler, const timing::TimeOfDay& timeOfDay, timing::Random& random,
                 game::Host& host, ResourcePictures& pictures, HICON icon, HWND owner);
    ~DeviceWindow() override;
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;

    game::Device& device() { return device_; }
    face::DeviceFace& face() { return face_; }

    // The device's creation (FormCreate): tables, best scores, sounds, the all-segments screen.
    void create() { device_.FormCreate(); }
    // Shown at its design position (off the screen): the window exists for the task bar and
    // gets its first activation.
    void show();
    // The window at this zoom (clamped to the offered range), resized about its top-left corner.
    void setZoom(int zoom);
    // PLAY: the window in the middle of the screen.
    void centre();
    // Full screen (F11): the device at the largest whole zoom that fits its monitor, centred on
    // black; off again, the window is back where it was at the zoom it had. Asked for before
    // PLAY, it comes when PLAY brings the window onto the screen.
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    // Called when F11 turned full screen on or off.
    void setFullScreenChangeHandler(std::function<void(bool)> handler) { fullScreenChanged_ = std::move(handler); }

    void setPopupMenu(PopupMenu* menu) { menu_ = menu; }
    void setFirstActivationHandler(std::function<void()> handler)
    {
        face_.setFirstActivationHandler(std::move(handler));
    }
    void setMuteToggleHandler(std::function<void()> handler) { muteToggle_ = std::move(handler); }
    void setZoomChangeHandler(std::function<void(int)> handler) { zoomChanged_ = std::move(handler); }
    void setMenuCommandHandler(std::function<void(face::MenuCommand)> handler) { command_ = std::move(handler); }
    // Called with the id of every WM_TIMER the window gets (the timer loop's modal stand-in,
    // the game pads' poll).
    void setTimerHandler(std::function<void(UINT_PTR)> handler) { timer_ = std::move(handler); }

    // Left or right from another input (a game pad), taken exactly as the arrow keys; not
    // while a game is paused.
    void controllerKey(game::Key key, bool pressed);
    // Pause (P, the menu, minimized) and the volume (Ctrl+Up, Ctrl+Down, the menu); the menu
    // gets their items. To be told of every change of either.
    void setPlayControl(policy::PlayControl* play);
    // The pop-up menu is open (its own loop runs until it closes).
    bool menuOpen() const { return menuOpen_; }
    void playChanged();

private:
    // What the face asks of the window system.
    void moveWindowBy(int dx, int dy) override;
    void openMenu(bool atPointer) override;
    void runMenuCommand(face::MenuCommand command) override;
    void zoomChanged(int zoom) override;
    int zoomLimit() const override;
    void toggleMute() override;
    bool zoomFixed() const override { return fullScreen_; }
    bool fullScreenOffered() const override { return true; }
    void toggleFullScreen() override;
    bool pauseOffered() const override { return play_ != nullptr; }
    void togglePause() override;
    bool volumeOffered() const override { return play_ != nullptr; }
    void stepVolume(int delta) override;
    bool deviceHeld() const override { return play_ && play_->deviceHeld(); }

    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paint();
    // Paused: the face dimmed as a whole and a label below the LCD.
    void paintPaused(HDC dc);
    void runPlayItem(UINT id);
    void key(bool down, WPARAM vk, LPARAM flags);
    POINT pointerOnWindow() const;
    // A device rectangle as window pixels: at the zoom, shifted to where the face sits.
    RECT onWindow(const lcd::Rect& deviceRect) const;
    void placeHints();

    game::Device device_;
    face::DeviceFace face_;
    ResourcePictures& pictures_;
    HWND tooltip_ = nullptr;
    PopupMenu* menu_ = nullptr;
    policy::PlayControl* play_ = nullptr;
    bool centred_ = false;  // PLAY has brought the window onto the screen
    bool menuOpen_ = false;
    bool fullScreen_ = false;
    bool fullScreenPending_ = false;  // asked for before PLAY
    RECT windowed_{};                 // where the window was before full screen
    int windowedZoom_ = 1;
    POINT origin_{};  // the face's top-left in the window: off the corner only full screen
    std::function<void(bool)> fullScreenChanged_;
    std::function<void()> muteToggle_;
    std::function<void(int)> zoomChanged_;
    std::function<void(face::MenuCommand)> command_;
    std::function<void(UINT_PTR)> timer_;
};

}  // namespace quillfin::win
