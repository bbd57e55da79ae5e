/*
 * Plays one tick of the game on the LCD itself: a fish or crab is wherever its segment is lit, and
 * no separate list of them is kept. A tick first looks for catches at the fisherman's place, then
 * for misses. Only when neither happened does it move one lane, perhaps let a fish enter, and
 * advance the phase. A catch or miss stops the tick timer and hands over to a sequence timer.
 */
#include "game/GameTick.h"

#include "game/Device.h"

namespace quillfin::game {

using lcd::Element;
using E = lcd::Element;

namespace {
// Odd phases draw for an entry and age the crab; the even phases 2, 4 and 6 move lanes 1, 2 and 3.
bool odd(int phase)
{
    return phase == 1 || phase == 3 || phase == 5;
}
}  // namespace

bool GameTick::lit(Element e) const
{
    return d_.lcd_.lit(e);
}
void GameTick::set(Element e, bool on)
{
    d_.lcd_.setLit(e, on);
}

void GameTick::TimerGiocoTimer()
{
    GameState& s = d_.state_;
    const int p = s.ManPos;

    // A fish and a crab at the fisherman's place are both caught in one tick.
    const bool caughtFish = catchFish(p);
    const bool caughtCrab = catchCrab(p);
    // A catch skips the miss checks for this tick, so the crab does not age and a fish biting
    // elsewhere is not yet a miss.
    Outcome outcome = caughtFish || caughtCrab ? Outcome::Catch : Outcome::None;
    if (outcome == Outcome::None)
        outcome = missesAndCrab(p);

    // After an event nothing moves and the phase is played again when the tick resumes.
    if (outcome != Outcome::None)
        return;

    bool entry = false;
    d_.random_.Randomize();
    if (odd(s.Phase) && d_.random_.Draw(3) == 0)
        entry = true;

    const bool gameB = s.Mode == 2;
    switch (s.Phase) {
    case 2: gameB ? moveLane1GameB() : moveLane1GameA(); break;
    case 4: moveLane2(); break;
    case 6: gameB ? moveLane3GameB() : moveLane3GameA(); break;
    default: break;
    }

    // Entry follows the move because the move empties Im_Fish0; a fish lit before it would go into
    // the lane within the same tick.
    if (entryAllowed(entry))
        set(E::Im_Fish0, true);

    if (++s.Phase == 7)
        s.Phase = 1;
}

bool GameTick::catchFish(int p)
{
    const auto& t = d_.tables_;
    // The top cell is index p + 2, as the lanes have 3, 4 and 5 cells. ManPos must be 1 to 3 here;
    // the start step sets it to 2 before it enables the ticks.
    const Element top = t.FishSeg[p][p + 2];
    if (!lit(top))
        return false;
    holdForCatch();
    set(t.StickSeg[p][1], false);
    set(top, false);
    set(t.ManSeg[p][3], true);
    set(t.FishGotSeg[p], true);
    scoreCatch(1);
    return true;
}

bool GameTick::catchCrab(int p)
{
    const auto& t = d_.tables_;
    if (!lit(t.CrabSeg[p][0]))
        return false;
    // Restarts the crab cycle: from 1 the counter reaches 6, and so the next draw, after five more
    // odd phases.
    d_.state_.CrabCounter = 1;
    d_.state_.CrabAge = 0;
    holdForCatch();
    set(t.StickSeg[p][0], false);
    set(t.CrabSeg[p][0], false);
    set(t.CrabSeg[p][1], false);
    set(t.ManSeg[p][3], true);
    // With a fish caught in the same tick the score rises by 1 + 2 = 3.
    scoreCatch(2);
    return true;
}

void GameTick::holdForCatch()
{
    // Keeps the arrows from moving the man away from the place where his catch is drawn.
    d_.state_.CanMove = false;
    d_.timers_.TimerGioco.SetEnabled(false);
    d_.timers_.TimerGambe.SetEnabled(false);
}

void GameTick::scoreCatch(int points)
{
    GameState& s = d_.state_;
    s.Score += points;
    d_.score_.TrasformaScore(s.Score);
    d_.players_.MPlayerFish.Stop();
    d_.players_.MPlayerGot.Play();
    d_.timers_.TimerGot.SetEnabled(true);
}

GameTick::Outcome GameTick::missesAndCrab(int p)
{
    GameState& s = d_.state_;
    const auto& t = d_.tables_;
    Outcome outcome = Outcome::None;

    // Every lane is tested: with two fish biting elsewhere the higher lane is recorded.
    for (int l = 1; l <= 3; ++l) {
        if (lit(t.FishSeg[l][l + 2]) && l != p) {
            outcome = Outcome::FishMiss;
            // BloccaTimers also disables TimerMiss, so it has to come before the timer is enabled
            // below.
            d_.BloccaTimers();
            d_.BloccaMPlayers();
            s.MissStep = 1;
            s.MissLane = l;
            d_.timers_.TimerMiss.SetInterval(240);
            d_.timers_.TimerMiss.SetEnabled(true);
        }
    }

    if (s.Mode == 2 && odd(s.Phase)) {
        // A crab drawn in one odd phase has age 1, then 2, 3 and 4 in the next three, so it is
        // missed six ticks after it appeared.
        if (s.CrabAge > 0)
            ++s.CrabAge;
        // An age left at 4 becomes 5 at the next odd phase, so the test for equality reports a
        // miss once.
        if (s.CrabAge == 4) {
            // Stops a fish-miss sequence started above: the crab's sequence plays instead
            // and the missed fish stays at its hook.
            outcome = Outcome::CrabMiss;
            d_.BloccaTimers();
            d_.BloccaMPlayers();
            s.Miss2Step = 0;
            d_.timers_.TimerMiss2.SetInterval(240);
            d_.timers_.TimerMiss2.SetEnabled(true);
        }
        // The counter starts a game at 1, so the first draw falls in the fifth odd phase, and
        // later ones follow ten ticks apart while nothing interrupts.
        if (++s.CrabCounter == 6) {
            d_.random_.Randomize();
            if (d_.random_.Draw(4) == 0) {
                s.CrabLine = d_.random_.Draw(3) + 1;
                set(t.CrabSeg[s.CrabLine][0], true);
                set(t.CrabSeg[s.CrabLine][1], true);
                s.CrabAge = 1;
            } else {
                s.CrabAge = 0;
            }
            s.CrabCounter = 1;
        }
    }
    return outcome;
}

// Called after the lane's cells have moved, so the rod bends in the same tick in which the fish
// reaches the top.
void GameTick::bend(Element top, Element straight, Element bent)
{
    if (lit(top)) {
        set(straight, false);
        set(bent, true);
    }
}

void GameTick::moveLane1GameA()
{
    // Cells are taken from the top down, so each reads the one below before that changes. In the
    // opposite order a fish in Im_Fish0 would run through to Im_Fish13 in one move.
    take(E::Im_Fish13, E::Im_Fish12);
    take(E::Im_Fish12, E::Im_Fish11);
    take(E::Im_Fish11, E::Im_Fish0);
    set(E::Im_Fish0, false);
    // The sound plays one lane move before the fish bites.
    if (lit(E::Im_Fish12))
        d_.players_.MPlayerFish.Play();
    bend(E::Im_Fish13, E::Im_Stick1, E::Im_Stick1A);
}

void GameTick::moveLane1GameB()
{
    take(E::Im_Fish13, E::Im_Fish12);
    bool back = false;
    // Im_Fish11B is emptied before Im_Fish11A moves into it; the other way round a fish would pass
    // both stages in one move. A detour runs Im_Fish11, 11A, 11B and back to Im_Fish11, three
    // moves in all.
    if (lit(E::Im_Fish11B)) {
        set(E::Im_Fish11B, false);
        back = true;
    }
    if (lit(E::Im_Fish11A)) {
        set(E::Im_Fish11A, false);
        set(E::Im_Fish11B, true);
    }
    // Drawn whether or not a fish is there, so the draws stay in step.
    if (d_.random_.Draw(7) < 2) {
        take(E::Im_Fish11A, E::Im_Fish11);
        set(E::Im_Fish11, false);
    }
    take(E::Im_Fish12, E::Im_Fish11);
    take(E::Im_Fish11, E::Im_Fish0);
    // Lit after Im_Fish11 has taken the entry cell, which would otherwise darken the returning
    // fish.
    if (back)
        set(E::Im_Fish11, true);
    set(E::Im_Fish0, false);
    bend(E::Im_Fish13, E::Im_Stick1, E::Im_Stick1A);
    if (lit(E::Im_Fish12) || lit(E::Im_Fish11A))
        d_.players_.MPlayerFish.Play();
}

// Lane 2 has no detour, so both games share this move; a fish needs four moves from the entry cell
// to the top.
void GameTick::moveLane2()
{
    take(E::Im_Fish24, E::Im_Fish23);
    take(E::Im_Fish23, E::Im_Fish22);
    take(E::Im_Fish22, E::Im_Fish21);
    take(E::Im_Fish21, E::Im_Fish0);
    set(E::Im_Fish0, false);
    if (lit(E::Im_Fish23))
        d_.players_.MPlayerFish.Play();
    bend(E::Im_Fish24, E::Im_Stick2, E::Im_Stick2A);
}

void GameTick::moveLane3GameA()
{
    take(E::Im_Fish35, E::Im_Fish34);
    take(E::Im_Fish34, E::Im_Fish33);
    take(E::Im_Fish33, E::Im_Fish32);
    take(E::Im_Fish32, E::Im_Fish31);
    take(E::Im_Fish31, E::Im_Fish0);
    set(E::Im_Fish0, false);
    if (lit(E::Im_Fish34))
        d_.players_.MPlayerFish.Play();
    bend(E::Im_Fish35, E::Im_Stick3, E::Im_Stick3A);
}

void GameTick::moveLane3GameB()
{
    take(E::Im_Fish35, E::Im_Fish34);
    take(E::Im_Fish34, E::Im_Fish33);
    bool back = false;
    if (lit(E::Im_Fish32B)) {
        set(E::Im_Fish32B, false);
        back = true;
    }
    if (lit(E::Im_Fish32A)) {
        set(E::Im_Fish32A, false);
        set(E::Im_Fish32B, true);
    }
    // Decided before Im_Fish33 takes Im_Fish32: a fish that turns aside is already gone from
    // Im_Fish32 and does not climb as well.
    if (d_.random_.Draw(7) < 2) {
        take(E::Im_Fish32A, E::Im_Fish32);
        set(E::Im_Fish32, false);
    }
    take(E::Im_Fish33, E::Im_Fish32);
    take(E::Im_Fish32, E::Im_Fish31);
    take(E::Im_Fish31, E::Im_Fish0);
    if (back)
        set(E::Im_Fish32, true);
    set(E::Im_Fish0, false);
    bend(E::Im_Fish35, E::Im_Stick3, E::Im_Stick3A);
    if (lit(E::Im_Fish34))
        d_.players_.MPlayerFish.Play();
}

int GameTick::fishCount() const
{
    static constexpr Element kLaneCells[] = {E::Im_Fish11, E::Im_Fish12, E::Im_Fish13, E::Im_Fish21,
                                             E::Im_Fish22, E::Im_Fish23, E::Im_Fish24, E::Im_Fish31,
                                             E::Im_Fish32, E::Im_Fish33, E::Im_Fish34, E::Im_Fish35};
    int count = 0;
    for (Element e : kLaneCells)
        count += lit(e) ? 1 : 0;
    // A detour stage lit in both lanes at once counts once.
    count += lit(E::Im_Fish11A) || lit(E::Im_Fish32A) ? 1 : 0;
    // With Im_Fish11B and Im_Fish32B both lit this adds 1, so under a limit of 2 another fish may
    // still enter.
    count += lit(E::Im_Fish11B) || lit(E::Im_Fish32B) ? 1 : 0;
    return count;
}

bool GameTick::entryAllowed(bool entry) const
{
    const GameState& s = d_.state_;
    const auto& t = d_.tables_;
    // Phases 1, 3 and 5 give lanes 1, 2 and 3; the lane tests below use it in odd phases only.
    const int l = (s.Phase + 1) / 2;  // the lane that moves at the next tick

    if (s.Mode == 2) {
        // The fish in Im_Fish11B returns to Im_Fish11 at the next move, where an entering fish
        // would merge with it.
        if (s.Phase == 1 && lit(E::Im_Fish11B))
            entry = false;
        // Here the clash comes one cycle later: the new fish goes to Im_Fish31 while the other
        // goes to Im_Fish32B, and the move after that would put both in Im_Fish32.
        if (s.Phase == 5 && lit(E::Im_Fish32A))
            entry = false;
    }
    // Up to 40 points a fish never enters right behind another; never behind two.
    if (s.Score < 41 && odd(s.Phase) && lit(t.FishSeg[l][1]))
        entry = false;
    if (odd(s.Phase) && lit(t.FishSeg[l][1]) && lit(t.FishSeg[l][2]))
        entry = false;
    const int count = fishCount();
    if (count >= s.FishLimit)
        entry = false;
    // An empty screen always gets a fish, whatever the phase and the draw.
    if (count == 0)
        entry = true;
    return entry;
}

}  // namespace quillfin::game
