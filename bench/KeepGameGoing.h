#pragma once

#include "replay/DeviceProbe.h"

namespace quillfin::bench {

// Keeps a game going without a player: takes away every fish that reached a hook before the
// next tick can judge it, and straightens the line it bent. Neither catch nor miss comes, so
// the tick runs on uninterrupted at the speed of score 0.
inline void clearHooks(replay::DeviceProbe& probe, const game::Device& d)
{
    for (int l = 1; l <= 3; ++l) {
        const lcd::Element top = d.tables().FishSeg[static_cast<std::size_t>(l)][static_cast<std::size_t>(l + 2)];
        if (!d.lcd().lit(top))
            continue;
        probe.lcd().setLit(top, false);
        probe.lcd().setLit(d.tables().StickSeg[static_cast<std::size_t>(l)][1], false);
        probe.lcd().setLit(d.tables().StickSeg[static_cast<std::size_t>(l)][0], true);
    }
}

}  // namespace quillfin::bench
