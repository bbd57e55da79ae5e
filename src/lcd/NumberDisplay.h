// NumberDisplay: digits on the four digit places, and the clock's rendering of a time of day.
// Places are 1..4 left to right; a place keeps its lit state while its picture changes.
#pragma once

#include "lcd/Lcd.h"
#include "lcd/SegmentTables.h"

namespace quillfin::lcd {

class NumberDisplay {
public:
    NumberDisplay(Lcd& lcd, const SegmentTables& tables) : lcd_(lcd), t_(tables) {}

    // Place i takes a copy of glyph d (0..9).
    void ShowDigit(int place, int digit) { lcd_.setPicture(t_.NumPos[place], digit); }
    // Place i shows nothing.
    void BlankPlace(int place) { lcd_.setPicture(t_.NumPos[place], Lcd::kNoGlyph); }

    // The 12-hour clock for hour 0..23 and minute 0..59: A.M./P.M. marks and four places.
    void ShowTime(int hour, int minute);

private:
    Lcd& lcd_;
    const SegmentTables& t_;
};

}  // namespace quillfin::lcd
