/*
 * Switches groups of segments through the tables and builds the three whole-screen patterns from
 * those groups. It keeps nothing itself, so every result lives in the Lcd, and a later call in a
 * pattern overrides an earlier one.
 */
#include "lcd/Screen.h"

namespace quillfin::lcd {

using E = Element;

void Screen::MostraTuttoMan(bool lit)
{
    // Row 0 of each table holds only empty cells, so places and lines count from 1.
    for (int p = 1; p <= 3; ++p)
        for (int c = 0; c <= 3; ++c)
            lcd_.setLit(t_.ManSeg[p][c], lit);
}

void Screen::MostraTuttoCrab(bool lit)
{
    for (int l = 1; l <= 3; ++l)
        for (int c = 0; c <= 2; ++c)
            lcd_.setLit(t_.CrabSeg[l][c], lit);
}

void Screen::MostraTuttoStick(bool lit)
{
    for (int l = 1; l <= 3; ++l)
        for (int c = 0; c <= 1; ++c)
            lcd_.setLit(t_.StickSeg[l][c], lit);
}

void Screen::MostraMiss(int missCount)
{
    // A count of 2 lights markers 1 and 2 and darkens 3, so a lower count also clears old markers.
    for (int i = 1; i <= 3; ++i)
        lcd_.setLit(t_.MissSeg[i], i <= missCount);
}

void Screen::RiempiSchermo()
{
    for (int i = 2; i <= 4; ++i)
        lcd_.setLit(t_.NumPos[i], true);
    lcd_.setPicture(t_.NumPos[1], 1);
    lcd_.setPicture(t_.NumPos[2], 2);
    lcd_.setPicture(t_.NumPos[3], 0);
    lcd_.setPicture(t_.NumPos[4], 0);

    lcd_.setLit(E::Im_TimeAM, true);
    lcd_.setLit(E::Im_TimePM, false);
    lcd_.setLit(E::Im_TimePP, true);
    lcd_.setLit(E::Im_Note, true);
    lcd_.setLit(E::Im_GameA, false);
    lcd_.setLit(E::Im_GameB, false);

    MostraMiss(3);

    MostraTuttoCrab(true);
    MostraTuttoStick(true);
    MostraTuttoMan(true);

    // Every fish but lane 3's second cell, the first stage of its detour and the fish in the air.
    setAllFish(true);
    // Must follow setAllFish(true), which lights these cells too.
    lcd_.setLit(E::Im_Fish32, false);
    lcd_.setLit(E::Im_Fish32A, false);
    for (int p = 1; p <= 3; ++p)
        lcd_.setLit(t_.FishGotSeg[p], false);
}

void Screen::setAllFish(bool lit)
{
    // Im_Fish0 is cell 0 of every lane, so it is set once here and the lane loops start at 1.
    lcd_.setLit(E::Im_Fish0, lit);
    for (int c = 1; c <= 3; ++c)
        lcd_.setLit(t_.FishSeg[1][c], lit);
    // Only lanes 1 and 3 have detour cells. Lane 2's row holds kEmptyCell, whose value lies beyond
    // the Lcd's arrays, so a loop over all lanes would write out of bounds.
    lcd_.setLit(t_.FishAltSeg[1][0], lit);
    lcd_.setLit(t_.FishAltSeg[1][1], lit);
    for (int c = 1; c <= 4; ++c)
        lcd_.setLit(t_.FishSeg[2][c], lit);
    lcd_.setLit(E::Im_Fish31, lit);
    lcd_.setLit(E::Im_Fish32, lit);
    for (int c = 3; c <= 5; ++c)
        lcd_.setLit(t_.FishSeg[3][c], lit);
    lcd_.setLit(E::Im_Fish32A, lit);
    lcd_.setLit(E::Im_Fish32B, lit);
    for (int p = 1; p <= 3; ++p)
        lcd_.setLit(t_.FishGotSeg[p], lit);
}

void Screen::SvuotaSchermo()
{
    // Digit places are emptied by picture and stay lit, so a later ShowDigit is visible at once.
    for (int i = 1; i <= 4; ++i)
        lcd_.setPicture(t_.NumPos[i], Lcd::kNoGlyph);

    lcd_.setLit(E::Im_TimeAM, false);
    lcd_.setLit(E::Im_TimePM, false);
    lcd_.setLit(E::Im_TimePP, false);
    lcd_.setLit(E::Im_Note, false);
    lcd_.setLit(E::Im_GameA, false);
    lcd_.setLit(E::Im_GameB, false);

    MostraMiss(0);

    MostraTuttoCrab(false);
    MostraTuttoStick(false);
    MostraTuttoMan(false);

    setAllFish(false);
}

// Leaves the digit pictures and the A.M./P.M. marks as they are; whoever shows a time or score
// next sets what it needs.
void Screen::PreparaSchermo()
{
    for (int i = 2; i <= 4; ++i)
        lcd_.setLit(t_.NumPos[i], true);

    lcd_.setLit(E::Im_TimePP, true);
    lcd_.setLit(E::Im_Note, true);
    lcd_.setLit(E::Im_GameA, false);
    lcd_.setLit(E::Im_GameB, false);

    MostraMiss(0);

    MostraTuttoCrab(false);
    MostraTuttoMan(false);
    for (int l = 1; l <= 3; ++l) {
        lcd_.setLit(t_.StickSeg[l][0], true);
        lcd_.setLit(t_.StickSeg[l][1], false);
    }

    setAllFish(false);
}

}  // namespace quillfin::lcd
