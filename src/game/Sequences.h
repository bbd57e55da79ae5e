// Sequences: the catch, fish-miss and crab-miss animations, game over and the score blink.
// Steps come 440 ms (catch), 240 then 290 ms (misses), 100/350 ms (blink, 222 events) apart.
#pragma once

namespace quillfin::game {

class Device;

class Sequences {
public:
    explicit Sequences(Device& d) : d_(d) {}

    void TimerGotTimer();
    void TimerMissTimer();
    void TimerMiss2Timer();
    void TimerBlinkTimer();

    static constexpr int kBlinkEvents = 222;

private:
    void resumeGame();
    void gameOver();
    void setScorePlaces(bool lit);

    Device& d_;
};

}  // namespace quillfin::game
