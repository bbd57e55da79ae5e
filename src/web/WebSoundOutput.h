// WebSoundOutput: the page's sound output as the shared sound switch drives it, carried out by
// the page's webHost (soundMuted() -> bool, setMuted(muted), unmute() -> false where the page
// has no sound output, soundStaysOff(note)). The page's one thread.
#pragma once

#include "policy/SoundSwitch.h"

#include <emscripten/val.h>

#include <optional>
#include <string>

namespace quillfin::web {

class WebSoundOutput final : public policy::SoundSwitch::Output {
public:
    explicit WebSoundOutput(emscripten::val page) : page_(std::move(page)) {}

    bool muted() const override;
    void setMuted(bool muted) override;
    // A browser without a sound output cannot turn the sound on: it stays muted.
    std::optional<std::string> unmute() override;
    void tellSoundStaysOff(const std::string& note) override;

private:
    emscripten::val page_;
};

}  // namespace quillfin::web
