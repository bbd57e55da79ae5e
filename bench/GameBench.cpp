// Headless game ticks per second in virtual time: the whole device, a game that never ends.
#include "game/Device.h"
#include "timing/VirtualTime.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quillfin;

class NullHost final : public game::Host {
public:
    SoundOpen openSound(int, const std::string&) override { return {true, 200, {}}; }
    void playSound(int, long long) override {}
    void stopSound(int) override {}
    void storeCreate(const std::string&) override {}
    int storeReadInteger(const std::string&, int def) override { return def; }
    std::optional<std::string> storeWriteInteger(const std::string&, int) override { return std::nullopt; }
    void beep() override {}
    void showErrorBox(const std::string&, const std::string&) override {}
    void requestQuit() override {}
};

void BM_GameTicks(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    timing::VirtualTime vt;
    timing::ClockedTimeOfDay tod(vt.clock());
    timing::SeededRandom random(tod);
    NullHost host;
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
