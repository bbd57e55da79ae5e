// DeviceProbe: a look inside a device for tests and benchmarks that set up a situation directly.
// Gives write access to what the device otherwise keeps to itself; the program never uses it.
#pragma once

#include "game/Device.h"

namespace quillfin::replay {

class DeviceProbe {
public:
    explicit DeviceProbe(game::Device& device) : d_(device) {}

    game::GameState& state() { return d_.state_; }
    lcd::Lcd& lcd() { return d_.lcd_; }
    game::Device::Timers& timers() { return d_.timers_; }
    game::Device::SoundPlayers& players() { return d_.players_; }

    // Handlers and operations reached directly, under the device's names.
    void TimerGiocoTimer() { d_.tick_.TimerGiocoTimer(); }
    void TrasformaScore(int& value) { d_.score_.TrasformaScore(value); }
    int fishCount() const { return d_.tick_.fishCount(); }

private:
    game::Device& d_;
};

}  // namespace quillfin::replay
