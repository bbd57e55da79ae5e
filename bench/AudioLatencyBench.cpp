// Latency from playSound to the start of the audio callback that first mixes that play, on
// SDL's dummy and disk drivers (no sound card needed). The budget is 15 ms.
#include "services/SdlAudio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

using quillfin::services::SdlAudio;
using Clock = std::chrono::steady_clock;

namespace {

void BM_PlayToDevice(benchmark::State& state)
{
    const bool disk = state.range(0) == 1;
    const auto rawFile = std::filesystem::temp_directory_path() / "quillfin_audio_bench.raw";
    setenv("SDL_AUDIODRIVER", disk ? "disk" : "dummy", 1);
    setenv("SDL_DISKAUDIOFILE", rawFile.c_str(), 1);
    state.SetLabel(disk ? "disk driver" : "dummy driver");
    {
        SdlAudio audio;
        const auto opened = audio.openSound(1, QUILLFIN_SOUND_DIR "/FISH.WAV");
        if (!opened.ok) {
            state.SkipWithError(opened.error.c_str());
            return;
        }
        // Plays come at any moment of the device's block cycle, as game ticks do.
        std::minstd_rand jitter(7);
        double worst = 0.0;
        double total = 0.0;
        for (auto _ : state) {
            std::this_thread::sleep_for(std::chrono::microseconds(jitter() % 6000));
            const auto before = audio.playsTakenUp(1);
            const auto called = Clock::now();
            audio.playSound(1, 0);
            while (audio.playsTakenUp(1) == before)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            // The callback may read its clock just before the play lands in the same block.
            const double seconds =
                std::max(0.0, std::chrono::duration<double>(audio.lastTakeUp(1) - called).count());
            state.SetIterationTime(seconds);
            worst = std::max(worst, seconds);
            total += seconds;
        }
        state.counters["worst_ms"] = worst * 1000.0;
        state.counters["mean_ms"] = total * 1000.0 / static_cast<double>(state.iterations());
    }
    std::filesystem::remove(rawFile);
}

}  // namespace

BENCHMARK(BM_PlayToDevice)->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
