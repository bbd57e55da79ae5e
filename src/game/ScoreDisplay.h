// ScoreDisplay: shows a score on the number display and, during play, sets level and speed.
// Scores are points 0..999 (1000 is taken off above 999); the tick interval is in ms.
#pragma once

namespace quillfin::game {

class Device;

class ScoreDisplay {
public:
    explicit ScoreDisplay(Device& d) : d_(d) {}

    // value is Score, HiScoreA or HiScoreB itself: the wrap writes back to it.
    void TrasformaScore(int& value);

private:
    void render(int v);
    void setLevelAndSpeed();

    Device& d_;
};

}  // namespace quillfin::game
