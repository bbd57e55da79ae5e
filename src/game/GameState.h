// GameState: every variable that links one device event to the next, under its own name.
// Integers are counts, places (1..3) and sequence steps, as noted beside each; all start at 0/false.
#pragma once

namespace quillfin::game {

struct GameState {
    int Mode = 0;           // 0 clock, 1 game A, 2 game B, 3 all segments
    bool Playing = false;   // a game is in progress, or ACL is held down
    bool CanMove = false;   // the fisherman accepts moves
    bool KeyLatch = false;  // the arrow now held has been used; any key release clears it
    int Score = 0;
    int HiScoreA = 0;
    int HiScoreB = 0;
    int MissCount = 0;  // misses in this game, and the miss markers shown
    int ManPos = 0;     // 1 left .. 3 right (0 before the first game)
    int LegFrame = 0;   // 2 or 3: which leg picture is lit
    int CrabLine = 0;   // line of the last game-B crab
    int FishLimit = 0;  // fish on screen at which no new fish enters
    int StartStep = 0;
    int MissStep = 0;
    int Miss2Step = 0;
    int MissLane = 0;
    int BlinkStep = 0;
    int BlinkTicks = 0;
    int Phase = 0;        // 1..6 phase of the game tick
    int CrabCounter = 0;  // odd phases since the last crab draw
    int CrabAge = 0;      // odd phases the current crab has aged; 0 = none ageing
};

}  // namespace quillfin::game
