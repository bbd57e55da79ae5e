/*
 * Fills the tables that turn a place, line or lane number into an element, first marking every
 * cell empty and then naming the used ones.
 */
#include "lcd/SegmentTables.h"

namespace quillfin::lcd {

void SegmentTables::Fill()
{
    using E = Element;
    // A value-initialised Element is 0, which is Im_Base, so an unmarked cell would pass for the
    // face picture.
    for (auto& row : ManSeg)
        row.fill(kEmptyCell);
    for (auto& row : CrabSeg)
        row.fill(kEmptyCell);
    for (auto& row : StickSeg)
        row.fill(kEmptyCell);
    for (auto& row : FishSeg)
        row.fill(kEmptyCell);
    for (auto& row : FishAltSeg)
        row.fill(kEmptyCell);
    FishGotSeg.fill(kEmptyCell);
    MissSeg.fill(kEmptyCell);
    NumPos.fill(kEmptyCell);

    NumPos[1] = E::Im_NumPos1;
    NumPos[2] = E::Im_NumPos2;
    NumPos[3] = E::Im_NumPos3;
    NumPos[4] = E::Im_NumPos4;
    MissSeg[1] = E::Im_Miss1;
    MissSeg[2] = E::Im_Miss2;
    MissSeg[3] = E::Im_Miss3;

    ManSeg[1] = {E::Im_Man1, E::Im_Man1A, E::Im_Man1B, E::Im_Man1C};
    ManSeg[2] = {E::Im_Man2, E::Im_Man2A, E::Im_Man2B, E::Im_Man2C};
    ManSeg[3] = {E::Im_Man3, E::Im_Man3A, E::Im_Man3B, E::Im_Man3C};

    CrabSeg[1] = {E::Im_Crab1, E::Im_Crab1A, E::Im_Crab1B};
    CrabSeg[2] = {E::Im_Crab2, E::Im_Crab2A, E::Im_Crab2B};
    CrabSeg[3] = {E::Im_Crab3, E::Im_Crab3A, E::Im_Crab3B};

    StickSeg[1] = {E::Im_Stick1, E::Im_Stick1A};
    StickSeg[2] = {E::Im_Stick2, E::Im_Stick2A};
    StickSeg[3] = {E::Im_Stick3, E::Im_Stick3A};

    // Lane n ends at cell n + 2, the hook: lane 1 at Im_Fish13, lane 2 at Im_Fish24, lane 3 at
    // Im_Fish35. The fish-miss animation relies on this to find the escaping fish.
    FishSeg[1] = {E::Im_Fish0, E::Im_Fish11, E::Im_Fish12, E::Im_Fish13, kEmptyCell, kEmptyCell};
    FishSeg[2] = {E::Im_Fish0, E::Im_Fish21, E::Im_Fish22, E::Im_Fish23, E::Im_Fish24, kEmptyCell};
    FishSeg[3] = {E::Im_Fish0, E::Im_Fish31, E::Im_Fish32, E::Im_Fish33, E::Im_Fish34, E::Im_Fish35};

    // Row 2 keeps kEmptyCell, as lane 2 has no detour.
    FishAltSeg[1] = {E::Im_Fish11A, E::Im_Fish11B};
    FishAltSeg[3] = {E::Im_Fish32A, E::Im_Fish32B};

    FishGotSeg[1] = E::Im_Fish1Got;
    FishGotSeg[2] = E::Im_Fish2Got;
    FishGotSeg[3] = E::Im_Fish3Got;
}

}  // namespace quillfin::lcd
