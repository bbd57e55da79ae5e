// DeviceWindow: Form1 on Win32, the borderless 611 x 319 picture of the handheld. It owns the
// device, paints it from the embedded pictures, routes the mouse to the element under it with
// capture until release, drags itself, and hands keys to the menu and the device. Screen pixels.
#pragma once

#include "game/Device.h"
#include "lcd/Catalogue.h"
#include "win/PopupMenu.h"
#include "win/ResourcePictures.h"

#include <windows.h>

#include <functional>
#include <optional>

namespace quillfin::win {

class DeviceWindow {
public:
    static constexpr const wchar_t* kClassName = L"QuillfinForm1";
    static constexpr const wchar_t* kTitle = L"Quillfin (Horvik) Simulator";
    // The design position: wholly off the screen until PLAY centres the window.
    static constexpr int kDesignLeft = -650;
    static constexpr int kDesignTop = -400;

    DeviceWindow(timing::Scheduler& scheduler, const timing::TimeOfDay& timeOfDay, timing::Random& random,
                 game::Host& host, ResourcePictures& pictures, HICON icon);
    ~DeviceWindow();
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    game::Device& device() { return device_; }

    // The device's creation (FormCreate): tables, best scores, sounds, the all-segments screen.
    void create() { device_.FormCreate(); }
    // Shown at its design position (off the screen): the window exists for the task bar and
    // gets its first activation.
    void show();

    void setPopupMenu(PopupMenu* menu) { menu_ = menu; }
    void setFirstActivationHandler(std::function<void()> handler) { firstActivation_ = std::move(handler); }
    void setMuteToggleHandler(std::function<void()> handler) { muteToggle_ = std::move(handler); }
    // Called with the id of every WM_TIMER the window gets (the timer loop's modal stand-in,
    // the game pads' poll).
    void setTimerHandler(std::function<void(UINT_PTR)> handler) { timer_ = std::move(handler); }

    // Left or right from another input (a game pad), taken exactly as the arrow keys.
    void controllerKey(game::Key key, bool pressed);

    // The topmost shown element at a window point.
    std::optional<lcd::Element> elementAt(int x, int y) const;

    // The PLAY rule: left = (screen width - 611) div 2, top likewise, each at least 0.
    static POINT centredOn(int screenWidth, int screenHeight);

    bool FirstActivation = true;
    int DragX = 0;
    int DragY = 0;
    void FormActivate();
    void Im_BaseMouseDown(int x, int y);
    void Im_BaseMouseMove(bool leftHeld, int x, int y);

private:
    enum class Phase { Press, Move, Release };

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void paint();
    void drawInto(HDC dc, const RECT& dirty);
    void mouse(Phase phase, std::optional<game::MouseButton> button, WPARAM keys, POINT at);
    void deliver(lcd::Element target, Phase phase, std::optional<game::MouseButton> button, WPARAM keys, POINT at);
    bool keyDown(WPARAM vk, LPARAM flags);
    void addHints();

    game::Device device_;
    ResourcePictures& pictures_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    PopupMenu* menu_ = nullptr;
    std::function<void()> firstActivation_;
    std::function<void()> muteToggle_;
    std::function<void(UINT_PTR)> timer_;
    std::optional<lcd::Element> capture_;
};

}  // namespace quillfin::win
