/*
 * Plays the catch, the two misses and the score blink, one step per timer tick, with the step
 * counters and miss count kept in the shared GameState. The catch ends in resumeGame; a miss ends
 * there too or, at three misses, in gameOver, which starts the blink. The blink's last event hands
 * the display to the clock. MissStep and Miss2Step must be back at 0 before their timers run
 * again: a finished miss leaves its counter at 8, and from there the handler returns without doing
 * anything.
 */
#include "game/Sequences.h"

#include "game/Device.h"

namespace quillfin::game {

void Sequences::TimerGotTimer()
{
    GameState& s = d_.state_;
    const auto& t = d_.tables_;
    // Pose, fish and line are all found through ManPos, so it must still be the place (1 to 3) of
    // the catch.
    d_.lcd_.setLit(t.ManSeg[s.ManPos][3], false);
    d_.lcd_.setLit(t.FishGotSeg[s.ManPos], false);
    d_.lcd_.setLit(t.StickSeg[s.ManPos][0], true);
    s.CanMove = true;
    d_.timers_.TimerGot.SetEnabled(false);
    resumeGame();
}

void Sequences::resumeGame()
{
    d_.timers_.TimerGioco.SetEnabled(true);
    d_.timers_.TimerGambe.SetEnabled(true);
}

void Sequences::TimerMissTimer()
{
    GameState& s = d_.state_;
    const auto& t = d_.tables_;
    // The first tick, step 0, only waits; steps 1 to 7 animate.
    const int step = s.MissStep++;
    if (step < 1 || step > 7)
        return;

    d_.players_.MPlayerFish.Play();
    // Odd steps hide the escaping fish and the bent line, even steps show them.
    const bool show = step % 2 == 0;
    d_.lcd_.setLit(t.FishSeg[s.MissLane][s.MissLane + 2], show);
    d_.lcd_.setLit(t.StickSeg[s.MissLane][1], show);

    if (step == 1) {
        d_.timers_.TimerMiss.SetInterval(290);
    } else if (step == 6) {
        // Counted one tick before the end, so that step 7 decides between game over and play on
        // the new total.
        ++s.MissCount;
        d_.screen_.MostraMiss(s.MissCount);
    } else if (step == 7) {
        d_.lcd_.setLit(t.StickSeg[s.MissLane][0], true);
        if (s.MissCount >= 3) {
            gameOver();
        } else {
            s.CrabCounter = 0;
            s.CrabAge = 0;
            resumeGame();
        }
        d_.timers_.TimerMiss.SetEnabled(false);
    }
}

void Sequences::TimerMiss2Timer()
{
    GameState& s = d_.state_;
    const auto& crab = d_.tables_.CrabSeg[s.CrabLine];
    const int step = s.Miss2Step++;
    if (step < 1 || step > 7)
        return;  // step 0 only waits

    d_.players_.MPlayerFish.Play();
    const lcd::Element clawsA = crab[1];
    const lcd::Element clawsB = crab[2];
    switch (step) {
    case 1: d_.timers_.TimerMiss2.SetInterval(290); break;
    case 2:
    case 4:
    case 6:
        // Claws B show on even steps and claws A on steps 3 and 5, one set going dark before the
        // other lights.
        d_.lcd_.setLit(clawsA, false);
        d_.lcd_.setLit(clawsB, true);
        if (step == 6) {
            ++s.MissCount;
            d_.screen_.MostraMiss(s.MissCount);
        }
        break;
    case 3:
    case 5:
        d_.lcd_.setLit(clawsB, false);
        d_.lcd_.setLit(clawsA, true);
        break;
    case 7:
        d_.lcd_.setLit(crab[0], false);
        d_.lcd_.setLit(clawsA, false);
        d_.lcd_.setLit(clawsB, false);
        if (s.MissCount >= 3)
            gameOver();
        else
            resumeGame();
        d_.timers_.TimerMiss2.SetEnabled(false);
        break;
    default: break;
    }
}

void Sequences::gameOver()
{
    GameState& s = d_.state_;
    // Playing must be off before the blink, or TrasformaScore would set level and speed at each
    // score it shows. Only a strictly higher score replaces its mode's best, so a tie saves
    // nothing.
    s.CanMove = false;
    s.Playing = false;
    if (s.Mode == 1 && s.Score > s.HiScoreA) {
        s.HiScoreA = s.Score;
        d_.hiScores_.SaveBest("HiScoreA", s.HiScoreA);
    }
    if (s.Mode == 2 && s.Score > s.HiScoreB) {
        s.HiScoreB = s.Score;
        d_.hiScores_.SaveBest("HiScoreB", s.HiScoreB);
    }
    s.BlinkStep = 1;
    s.BlinkTicks = 1;
    d_.timers_.TimerBlink.SetEnabled(true);
}

void Sequences::setScorePlaces(bool lit)
{
    for (int i = 2; i <= 4; ++i)
        d_.lcd_.setLit(d_.tables_.NumPos[i], lit);
}

void Sequences::TimerBlinkTimer()
{
    GameState& s = d_.state_;
    switch (s.BlinkStep) {
    case 1:
        setScorePlaces(false);
        d_.timers_.TimerBlink.SetInterval(100);
        s.BlinkStep = 2;
        break;
    case 2:
        d_.score_.TrasformaScore(s.Mode == 1 ? s.HiScoreA : s.HiScoreB);
        setScorePlaces(true);
        d_.timers_.TimerBlink.SetInterval(350);
        s.BlinkStep = 3;
        break;
    case 3:
        setScorePlaces(false);
        d_.timers_.TimerBlink.SetInterval(100);
        s.BlinkStep = 4;
        break;
    case 4:
        d_.score_.TrasformaScore(s.Score);
        setScorePlaces(true);
        d_.timers_.TimerBlink.SetInterval(350);
        s.BlinkStep = 1;
        break;
    default: break;
    }

    // A round has four events and 222 is 55 rounds plus 2, so the last event is step 2, which
    // still needs Mode to choose the best score. Mode is therefore cleared only after the switch.
    if (s.BlinkTicks == kBlinkEvents) {
        s.Mode = 0;
        d_.PreparaSchermo();
        d_.timers_.TimerBlink.SetEnabled(false);
        d_.timers_.TimerClock.SetInterval(1);
        d_.timers_.TimerClock.SetEnabled(true);
    }
    ++s.BlinkTicks;
}

}  // namespace quillfin::game
