// Headless game ticks per second in virtual time: the whole device, a game that never ends.
#include "NullHost.h"
#include "game/Device.h"
#include "timing/VirtualTime.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quillfin;

void BM_GameTicks(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    timing::VirtualTime vt;
    timing::ClockedTimeOfDay tod(vt.clock());
    timing::SeededRandom random(tod);
    bench::NullHost host;
    game::Device device(vt.scheduler(), tod, random, host);
    device.FormCreate();
    long long ticks = 0;
    device.TimerGioco.OnTimer([&] {
        device.tick.TimerGiocoTimer();
        ++ticks;
        // Stand where the lowest waiting fish bites so that games last: a simple player.
        for (int l = 1; l <= 3; ++l) {
            if (device.lcd.lit(device.tables.FishSeg[l][l + 2]))
                device.state.ManPos = l;
        }
    });
    const int key = mode == 1 ? game::kVkLeft : game::kVkRight;
    for (auto _ : state) {
        if (!device.state.Playing) {
            device.FormKeyDown(key);
            device.FormKeyUp(key);
        }
        vt.advance(10'000);
    }
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameTicks)->Arg(1)->Arg(2)->ArgName("game");

}  // namespace
