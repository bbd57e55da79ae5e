// WebHost: what the device asks of the outside, carried out by the page's script: the sounds,
// the best-score store, the beep, error boxes and the end of the program. The page hands in its
// webHost object (openSound(channel, path) -> length in ms or < 0, soundError(channel),
// playSound(channel, fromMs), stopSound(channel), store, beep(), showErrorBox(caption, text),
// requestQuit()). Times are milliseconds; the page's one thread.
#pragma once

#include "face/StoreHost.h"
#include "web/WebStore.h"

#include <emscripten/val.h>

namespace quillfin::web {

class WebHost final : public face::StoreHost {
public:
    explicit WebHost(emscripten::val page) : page_(page), store_(page["store"]) {}

    // The page's sound players are numbered as the sounds are listed (start, fish, catch).
    SoundOpen openSound(game::Sound sound, const std::string& path) override;
    void playSound(game::Sound sound, long long fromMs) override;
    void stopSound(game::Sound sound) override;

    store::HiScoreStore& store() override { return store_; }

    void beep() override;
    void showErrorBox(const std::string& caption, const std::string& text) override;
    void requestQuit() override;

private:
    static int channel(game::Sound sound) { return static_cast<int>(sound); }

    emscripten::val page_;
    WebStore store_;
};

}  // namespace quillfin::web
