// RetroCore: the handheld as a libretro core sees it, one frame at a time. Each frame is 1/60 s
// of device time; its input (the pad's four buttons and the time of day) is taken at the
// frame's start, and every timer due inside the frame fires at its own millisecond before the
// frame's picture and samples are made, so a frame is a function of the state and its input
// alone. Device time is ms from the core's start: frame n spans (startMs(n), startMs(n + 1)].
// The picture is XRGB8888 at the zoom; the samples are 16-bit mono at FrameAudio::kRate.
// One thread: the frontend's.
#pragma once

#include "face/DeviceFace.h"
#include "face/Frontend.h"
#include "game/Device.h"
#include "libretro/ArtPack.h"
#include "libretro/FrameAudio.h"
#include "libretro/FrameRenderer.h"
#include "libretro/FrameTimeOfDay.h"
#include "libretro/RetroHost.h"
#include "timing/Clock.h"
#include "timing/Random.h"
#include "timing/Scheduler.h"
#include "timing/TimeOfDay.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillfin::libretro {

class RetroCore {
public:
    static constexpr int kFramesPerSecond = 60;

    // The pad's buttons the device answers: the arrows, and TIME and ACL held as the buttons are.
    struct Input {
        bool left = false;
        bool right = false;
        bool time = false;
        bool acl = false;
        bool operator==(const Input&) const = default;
    };

    explicit RetroCore(const ArtPack& art = ArtPack::embedded());
    RetroCore(const RetroCore&) = delete;
    RetroCore& operator=(const RetroCore&) = delete;

    // Before the first frame: where replacement sounds are looked for, and a time of day that
    // starts at msOfDay and moves with device time only (a run that plays the same every time).
    void setSoundFolder(std::string folder) { host_.setSoundFolder(std::move(folder)); }
    void startTimeAt(std::int64_t msOfDay) { timeOfDay_.startAt(msOfDay); }
    // Told the texts of the device's error boxes, and its request to end.
    void onMessage(std::function<void(const std::string&)> f) { host_.onMessage = std::move(f); }
    void onQuit(std::function<void()> f) { host_.onQuit = std::move(f); }

    void setZoom(int zoom) { renderer_.setZoom(zoom); }
    int zoom() const { return renderer_.zoom(); }

    // The device's creation comes with the first frame, once the frontend has filled the save
    // memory, so that the best scores are read from it.
    void runFrame(const Input& input);

    static std::int64_t startMs(std::uint64_t frame)
    {
        return static_cast<std::int64_t>(frame * 1000 / kFramesPerSecond);
    }
    std::uint64_t frame() const { return frame_; }

    const std::uint32_t* pixels() const { return renderer_.pixels(); }
    int width() const { return renderer_.width(); }
    int height() const { return renderer_.height(); }
    std::size_t pitchBytes() const { return renderer_.pitchBytes(); }
    const std::vector<std::int16_t>& samples() const { return samples_; }

    std::uint8_t* saveMemory() { return host_.sram().data(); }
    static constexpr std::size_t saveMemoryBytes() { return SramStore::kBytes; }

    // A saved state has the same size whatever the device does.
    static std::size_t stateBytes();
    bool saveState(std::span<std::uint8_t> out) const;
    // False, changing nothing, for a block that is not a state of this core.
    bool loadState(std::span<const std::uint8_t> in);

    const game::Device& device() const { return device_; }
    const lcd::Lcd& lcd() const { return device_.lcd(); }

private:
    // The face's window commands have no window here: the frontend owns the screen.
    class NoWindow final : public face::Frontend {
    public:
        void moveWindowBy(int, int) override {}
        void openMenu(bool) override {}
        void runMenuCommand(face::MenuCommand) override {}
        void zoomChanged(int) override {}
        void toggleMute() override {}
    };

    void applyInput(const Input& input);
    void runUntil(timing::TimeMs end);

    timing::ManualClock clock_;
    timing::Scheduler scheduler_{clock_};
    timing::SystemTimeOfDay machineTime_;
    FrameTimeOfDay timeOfDay_{clock_, machineTime_};
    timing::SeededRandom random_{timeOfDay_};
    FrameAudio audio_;
    RetroHost host_;
    game::Device device_{scheduler_, timeOfDay_, random_, host_};
    NoWindow window_;
    face::DeviceFace face_{device_, window_};
    FrameRenderer renderer_;

    bool created_ = false;
    std::uint64_t frame_ = 0;
    Input held_;
    std::vector<std::int16_t> samples_;
};

}  // namespace quillfin::libretro
