#include "game/ScoreDisplay.h"

#include "game/Device.h"

namespace quillfin::game {

void ScoreDisplay::TrasformaScore(int& value)
{
    // One subtraction each, first of the value passed, then of Score (which may be the same).
    if (value > 999)
        value -= 1000;
    if (d_.state_.Score > 999)
        d_.state_.Score -= 1000;

    render(value);

    if (d_.state_.Playing)
        setLevelAndSpeed();
}

void ScoreDisplay::render(int v)
{
    if (v >= 1000)
        return;  // still 1000 or more after the one wrap: the display keeps what it showed
    // A negative value can only come from a hand-edited store; it shows as 000 so that no
    // glyph outside 0..9 is ever asked for.
    if (v < 0)
        v = 0;
    lcd::NumberDisplay& n = d_.digits_;
    n.BlankPlace(1);
    n.ShowDigit(2, v / 100);
    n.ShowDigit(3, v / 10 % 10);
    n.ShowDigit(4, v % 10);
}

void ScoreDisplay::setLevelAndSpeed()
{
    int n = d_.state_.Score;
    int h = 0;
    while (n > 100) {
        n -= 100;
        ++h;
    }

    int& limit = d_.state_.FishLimit;
    if (n <= 3)
        limit = 1;
    else if (n <= 9)
        limit = 2;
    else if (n <= 19)
        limit = 3;
    else if (n <= 49)
        limit = 4;
    else if (n <= 79)
        limit = 5;
    else if (n <= 99)
        limit = 6;
    // n == 100: the level stays as it was

    d_.timers_.TimerGioco.SetInterval(h == 0 ? 120 : 115 - 8 * h);
}

}  // namespace quillfin::game
