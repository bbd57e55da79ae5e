// Headless game ticks per second in virtual time: the whole device, a game that never ends.
#include "game/Device.h"
#include "replay/DeviceProbe.h"
#include "replay/RecordingHost.h"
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
    replay::RecordingHost host{replay::RecordingHost::Records::None};
    game::Device device(vt.scheduler(), tod, random, host);
    device.FormCreate();
    replay::DeviceProbe probe(device);
    long long ticks = 0;
    device.watchTicks({}, [&] {
        ++ticks;
        // Stand where the lowest waiting fish bites so that games last: a simple player.
        for (int l = 1; l <= 3; ++l) {
            if (device.lcd().lit(device.tables().FishSeg[l][l + 2]))
                probe.state().ManPos = l;
        }
    });
    const game::Key key = mode == 1 ? game::Key::Left : game::Key::Right;
    for (auto _ : state) {
        if (!device.state().Playing) {
            device.FormKeyDown(key);
            device.FormKeyUp(key);
        }
        vt.advance(10'000);
    }
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameTicks)->Arg(1)->Arg(2)->ArgName("game");

}  // namespace
