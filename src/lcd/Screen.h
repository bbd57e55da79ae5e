// Screen: the group switches and the three whole-screen patterns of the LCD.
// Owns no state: the miss markers show the count they are handed (the all-segments screen, 3).
#pragma once

#include "lcd/Lcd.h"
#include "lcd/SegmentTables.h"

namespace quillfin::lcd {

class Screen {
public:
    Screen(Lcd& lcd, const SegmentTables& tables) : lcd_(lcd), t_(tables) {}

    void MostraTuttoMan(bool lit);
    void MostraTuttoCrab(bool lit);
    void MostraTuttoStick(bool lit);
    // The first missCount (0..3) miss markers lit, the others dark.
    void MostraMiss(int missCount);

    void RiempiSchermo();   // all segments
    void SvuotaSchermo();   // blank
    void PreparaSchermo();  // ready for a game

private:
    void setAllFish(bool lit);

    Lcd& lcd_;
    const SegmentTables& t_;
};

}  // namespace quillfin::lcd
