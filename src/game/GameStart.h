// GameStart: starting game A or B, and the fisherman: shown, hidden, walking on the spot.
// Places are 1 (left) to 3 (right); the start sequence runs 150 ms, then 900 ms.
#pragma once

namespace quillfin::game {

class Device;

class GameStart {
public:
    explicit GameStart(Device& d) : d_(d) {}

    void PreparaGioco();
    void TimerStartTimer();
    void MostraMan();
    void NascondiMan();
    void TimerGambeTimer();

private:
    void showLegs();

    Device& d_;
};

}  // namespace quillfin::game
