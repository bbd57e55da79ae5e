// WebPage: the device inside a web page, everything it is made of, living as long as the page:
// the unchanged core and the shared face over the page's clock, time of day, host and window,
// and the pause of a game. The page's timer for the device's timers is its webHost.armWake(ms)
// (ms < 0: not at all); webHost.pauseChanged(paused), where the page has it, hears of every
// pause and resume. A game in progress can be kept as a save state while the page is away
// and brought back, paused, by the next page.
// Times are milliseconds; points are canvas pixels (device pixels at zoom 1); one thread.
#pragma once

#include "face/DeviceFace.h"
#include "face/Placement.h"
#include "face/WakeUpDriver.h"
#include "game/Device.h"
#include "game/SaveState.h"
#include "policy/PlayControl.h"
#include "timing/Random.h"
#include "timing/Scheduler.h"
#include "web/WebClock.h"
#include "web/WebFrontend.h"
#include "web/WebHost.h"
#include "web/WebTimeOfDay.h"

#include <emscripten/val.h>

#include <optional>
#include <span>
#include <string>

namespace quillfin::web {

class WebPage {
public:
    // Builds the device and runs its creation: the page's webHost must be ready for the sounds
    // and the store.
    explicit WebPage(emscripten::val webHost);
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    game::Device& device() { return device_; }
    face::DeviceFace& face() { return face_; }
    face::WakeUpDriver& wakeUp() { return wakeUp_; }
    policy::PlayControl& playControl() { return playControl_; }

    // Whether the look of the device changed since the last call.
    bool takeChanged();

    // The about window is shown again, last left at left: where it goes now.
    face::Point aboutShown(face::Point left) { return aboutPlace_.showAt(left); }

    // The page goes out of sight (hidden, closed or reloaded): a game in progress pauses and
    // its state is given to keep; nothing when no game is in progress.
    std::optional<game::SaveState::Block> hidden();
    // A state kept by hidden() is played on, paused; the reason when the block is refused
    // (and then nothing changed).
    std::optional<std::string> resumeSaved(std::span<const std::uint8_t> block);

private:
    emscripten::val webHost_;
    WebClock clock_;
    timing::Scheduler scheduler_{clock_};
    WebTimeOfDay timeOfDay_;
    timing::SeededRandom random_{timeOfDay_};
    WebHost host_;
    game::Device device_{scheduler_, timeOfDay_, random_, host_};
    WebFrontend frontend_;
    face::DeviceFace face_{device_, frontend_};
    face::WakeUpDriver wakeUp_;
    policy::PlayControl playControl_{device_, host_, wakeUp_};
    face::Placement::AboutPlace aboutPlace_;
    bool changed_ = true;
};

}  // namespace quillfin::web
