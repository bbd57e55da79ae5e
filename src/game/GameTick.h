// GameTick: one tick of the game: catch, miss and crab checks, then one lane move and entry.
// Ticks come every 120 ms or faster (from the score); six phases make one cycle of the lanes.
#pragma once

#include "lcd/Catalogue.h"

namespace quillfin::game {

class Device;

class GameTick {
public:
    explicit GameTick(Device& d) : d_(d) {}

    void TimerGiocoTimer();

    // Fish on screen as the entry rules count them: lit lane cells, plus one for each detour
    // stage lit in either lane. The entry cell is not counted.
    int fishCount() const;

private:
    enum class Outcome { None, Catch, FishMiss, CrabMiss };

    bool catchFish(int p);
    bool catchCrab(int p);
    // A catch stops the fisherman and the tick until the catch sequence has run...
    void holdForCatch();
    // ...and scores, shows the score and plays the catch sound over the fish sound.
    void scoreCatch(int points);
    Outcome missesAndCrab(int p);
    void moveLane1GameA();
    void moveLane1GameB();
    void moveLane2();
    void moveLane3GameA();
    void moveLane3GameB();
    bool entryAllowed(bool entry) const;

    bool lit(lcd::Element e) const;
    void set(lcd::Element e, bool lit);
    // a takes b: a becomes lit if b is lit, dark if b is dark.
    void take(lcd::Element a, lcd::Element b) { set(a, lit(b)); }
    void bend(lcd::Element top, lcd::Element straight, lcd::Element bent);

    Device& d_;
};

}  // namespace quillfin::game
