// SegmentTables: the fixed tables through which the game addresses segments by place, line or lane.
// First index from 1 (place, line or lane), second from 0; empty cells hold kEmptyCell and are never addressed.
#pragma once

#include "lcd/Catalogue.h"

#include <array>

namespace quillfin::lcd {

inline constexpr Element kEmptyCell = static_cast<Element>(0xFF);

template <std::size_t Rows, std::size_t Cols> using Table = std::array<std::array<Element, Cols>, Rows>;

struct SegmentTables {
    Table<4, 4> ManSeg{};                 // [place][0 body, 1 legs A, 2 legs B, 3 catch pose]
    Table<4, 3> CrabSeg{};                // [line][0 body, 1 claws A, 2 claws B]
    Table<4, 2> StickSeg{};               // [line][0 straight, 1 bent]
    Table<4, 6> FishSeg{};                // [lane][0 = Im_Fish0 in every lane, 1..lane+2 bottom to hook]
    Table<4, 2> FishAltSeg{};             // [lane][0, 1] the game-B detour cells of lanes 1 and 3
    std::array<Element, 4> FishGotSeg{};  // [place] the caught fish in the air
    std::array<Element, 4> MissSeg{};     // [1..3] miss markers
    std::array<Element, 5> NumPos{};      // [1..4] digit places, left to right

    // Fills every table from the catalogue (done once, when the device is created).
    void Fill();
};

}  // namespace quillfin::lcd
