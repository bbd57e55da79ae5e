// DeviceProbe: a look inside a device for tests and benchmarks that set up a situation directly.
// Gives write access to what the device otherwise keeps to itself; the program never uses it.
#pragma once

#include "game/Device.h"

namespace quillfin::game {

class DeviceProbe {
public:
    explicit DeviceProbe(Device& device) : d_(device) {}

    GameState& state() { return d_.state_; }
    lcd::Lcd& lcd() { return d_.lcd_; }
    Device::Timers& timers() { return d_.timers_; }
    Device::SoundPlayers& players() { return d_.players_; }

    // Handlers and operations reached directly, under the device's names.
    void TimerGiocoTimer() { d_.tick_.TimerGiocoTimer(); }
    void TrasformaScore(int& value) { d_.score_.TrasformaScore(value); }
    int fishCount() const { return d_.tick_.fishCount(); }

private:
    Device& d_;
};

}  // namespace quillfin::game
