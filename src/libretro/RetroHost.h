// RetroHost: what the device asks of the outside, carried out inside a libretro core: the
// sounds into the frame's mix (FrameAudio), the best scores into save memory (SramStore), the
// error box and the end of the program handed to the frontend. Sound positions are ms; device
// time comes from the core's clock. One thread: the frontend's.
#pragma once

#include "face/StoreHost.h"
#include "libretro/ArtPack.h"
#include "libretro/FrameAudio.h"
#include "libretro/SramStore.h"
#include "timing/Clock.h"

#include <functional>
#include <string>

namespace quillfin::libretro {

class RetroHost final : public face::StoreHost {
public:
    RetroHost(const timing::Clock& clock, const ArtPack& art, FrameAudio& audio)
        : clock_(clock),
          art_(art),
          audio_(audio)
    {}

    // Where a player's own sounds replace ours: <folder>/START.WAV, FISH.WAV, GOT.WAV; empty
    // for none.
    void setSoundFolder(std::string folder) { soundFolder_ = std::move(folder); }
    // A text for the player (the error box's), and the end of the program.
    std::function<void(const std::string&)> onMessage;
    std::function<void()> onQuit;

    SramStore& sram() { return sram_; }
    store::HiScoreStore& store() override { return sram_; }

    SoundOpen openSound(game::Sound sound, const std::string& path) override;
    void playSound(game::Sound sound, long long fromMs) override;
    void stopSound(game::Sound sound) override;

    // No menu reaches the reset of the best scores in the core, so nothing ever beeps.
    void beep() override {}
    void showErrorBox(const std::string& caption, const std::string& text) override;
    void requestQuit() override;

    // The file a device path names, without its folders: "./SOUND/START.WAV" is START.WAV.
    static std::string fileName(const std::string& path);

private:
    const timing::Clock& clock_;
    const ArtPack& art_;
    FrameAudio& audio_;
    SramStore sram_;
    std::string soundFolder_;
    std::string soundError_;  // why the last sound that failed to open did
};

}  // namespace quillfin::libretro
