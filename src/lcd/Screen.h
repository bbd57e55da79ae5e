// Screen: the group switches and the three whole-screen patterns of the LCD.
// Owns no state but the miss count it is handed; every step runs in the documented order.
#pragma once

#include "lcd/Lcd.h"
#include "lcd/SegmentTables.h"

namespace quillfin::lcd {

class Screen {
public:
    // missCount is the game's MissCount: the patterns set it and MostraMiss reads it.
    Screen(Lcd& lcd, const SegmentTables& tables, int& missCount)
        : lcd_(lcd), t_(tables), MissCount(missCount)
    {
    }

    void MostraTuttoMan(bool lit);
    void MostraTuttoCrab(bool lit);
    void MostraTuttoStick(bool lit);
    void MostraMiss();

    void RiempiSchermo();   // all segments
    void SvuotaSchermo();   // blank
    void PreparaSchermo();  // ready for a game

private:
    void setAllFish(bool lit);

    Lcd& lcd_;
    const SegmentTables& t_;
    int& MissCount;
};

}  // namespace quillfin::lcd
