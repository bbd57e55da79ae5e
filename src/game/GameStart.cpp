/*
 * Starts a game in two timed steps and draws the fisherman. PreparaGioco sets up the screen and
 * the counters, then TimerStart calls TimerStartTimer twice: first to place the man and start the
 * ticks, then to show the score. The drawing methods read ManPos and LegFrame from the shared
 * state, so those must be set before they are called.
 */
#include "game/GameStart.h"

#include "game/Device.h"

namespace quillfin::game {

using lcd::Element;

void GameStart::PreparaGioco()
{
    GameState& s = d_.state_;
    d_.timers_.TimerClock.SetEnabled(false);
    d_.timers_.TimerBlink.SetEnabled(false);
    d_.PreparaSchermo();
    d_.lcd_.setLit(Element::Im_TimeAM, false);
    d_.lcd_.setLit(Element::Im_TimePM, false);
    d_.lcd_.setLit(Element::Im_TimePP, false);
    if (s.Mode == 1) {
        d_.lcd_.setLit(Element::Im_GameA, true);
        d_.lcd_.setLit(Element::Im_GameB, false);
        // The best score stays up until the second start step replaces it, 150 + 900 = 1050 ms
        // later.
        d_.score_.TrasformaScore(s.HiScoreA);
    } else if (s.Mode == 2) {
        d_.lcd_.setLit(Element::Im_GameA, false);
        d_.lcd_.setLit(Element::Im_GameB, true);
        d_.score_.TrasformaScore(s.HiScoreB);
    }
    d_.players_.MPlayerStart.Play();
    s.StartStep = 1;
    s.CrabCounter = 1;
    s.CrabAge = 0;
    d_.timers_.TimerStart.SetInterval(150);
    d_.timers_.TimerStart.SetEnabled(true);
    s.Score = 0;
    s.MissCount = 0;
    s.FishLimit = 2;
    s.Playing = true;
}

void GameStart::TimerStartTimer()
{
    GameState& s = d_.state_;
    if (s.StartStep == 1) {
        s.ManPos = 2;
        s.LegFrame = 3;
        MostraMan();
        s.CanMove = true;
        // A fish that enters in phase 1 is taken into lane 1 by the move in phase 2.
        s.Phase = 1;
        // The tick starts at whatever interval it has: the previous game's last speed.
        d_.timers_.TimerGioco.SetEnabled(true);
        d_.timers_.TimerGambe.SetEnabled(true);
        d_.timers_.TimerStart.SetInterval(900);
        s.StartStep = 2;
    } else if (s.StartStep == 2) {
        d_.score_.TrasformaScore(s.Score);
        d_.timers_.TimerStart.SetEnabled(false);
    }
}

void GameStart::NascondiMan()
{
    // Clears the row of the current ManPos, so it must run before ManPos changes. Column 3, lit by
    // a catch, is cleared too.
    const auto& row = d_.tables_.ManSeg[d_.state_.ManPos];
    for (int c = 0; c <= 3; ++c)
        d_.lcd_.setLit(row[c], false);
}

void GameStart::MostraMan()
{
    d_.lcd_.setLit(d_.tables_.ManSeg[d_.state_.ManPos][0], true);
    showLegs();
}

void GameStart::showLegs()
{
    const auto& row = d_.tables_.ManSeg[d_.state_.ManPos];
    // Frame 2 is column 1 and frame 3 is column 2; just one of them is lit.
    for (int f = 2; f <= 3; ++f)
        d_.lcd_.setLit(row[f - 1], f == d_.state_.LegFrame);
}

void GameStart::TimerGambeTimer()
{
    int& frame = d_.state_.LegFrame;
    // The frame alternates between 2 and 3: from 3 it rises to 4 and is put back to 2.
    if (++frame == 4)
        frame = 2;
    showLegs();
}

}  // namespace quillfin::game
