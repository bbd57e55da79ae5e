// DeviceWindowAnnouncer: what a screen reader is told of the device: a line of text made from
// the LCD and the game's state. Plain text, no units beyond the shown numbers; GUI thread.
#pragma once

#include "game/GameState.h"
#include "lcd/Lcd.h"

#include <string>

namespace quillfin::app {

// Turns what the device shows into one line a screen reader can say: the time in clock mode,
// the game with its score and misses while it runs, game over with the score and the best
// score while the scores blink, and the test patterns of ACL and start-up.
class DeviceWindowAnnouncer {
public:
    static std::string text(const lcd::Lcd& lcd, const game::GameState& state);
};

}  // namespace quillfin::app
