// Latency from playSound to the start of the audio callback that first mixes that play, on
// SDL's dummy and disk drivers (no sound card needed), with the device open and with the play
// finding it closed (as after a silence) and opening it. The budget is 15 ms.
// Also the longest a sound file the loader takes can hold up start-up in its conversion: the
// budget is 200 ms.
#include "policy/WaveCheck.h"
#include "services/SdlAudio.h"
#include "services/WaveLoader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

using quillfin::policy::WaveCheck;
using quillfin::services::SdlAudio;
using quillfin::services::WaveLoader;
using Clock = std::chrono::steady_clock;

namespace {

void BM_PlayToDevice(benchmark::State& state)
{
    const bool disk = state.range(0) == 1;
    // Whether each play finds the device closed, as after a silence, so that it opens it first.
    const bool fromClosed = state.range(1) == 1;
    const auto rawFile = std::filesystem::temp_directory_path() / "quillfin_audio_bench.raw";
    setenv("SDL_AUDIODRIVER", disk ? "disk" : "dummy", 1);
    setenv("SDL_DISKAUDIOFILE", rawFile.c_str(), 1);
    state.SetLabel(std::string(disk ? "disk driver" : "dummy driver")
                   + (fromClosed ? ", device closed" : ", device open"));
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
            if (fromClosed) {
                audio.stopSound(1);
                while (!audio.suspendIfIdle())
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(jitter() % 6000));
            const auto before = audio.playsTakenUp(1);
            const auto called = Clock::now();
            audio.playSound(1, 0);
            while (audio.playsTakenUp(1) == before)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            // The callback may read its clock just before the play lands in the same block.
            const double seconds = std::max(0.0, std::chrono::duration<double>(audio.lastTakeUp(1) - called).count());
            state.SetIterationTime(seconds);
            worst = std::max(worst, seconds);
            total += seconds;
        }
        state.counters["worst_ms"] = worst * 1000.0;
        state.counters["mean_ms"] = total * 1000.0 / static_cast<double>(state.iterations());
    }
    std::filesystem::remove(rawFile);
}

// A 16-bit PCM file of the given rate and channels, as long as the bounds allow: the longest
// sound, or the largest file, whichever comes first.
std::vector<unsigned char> largestAccepted(std::uint32_t rate, std::uint16_t channels)
{
    const std::uint64_t frameBytes = 2ull * channels;
    const std::uint64_t byLength = static_cast<std::uint64_t>(WaveCheck::kMaxMs) * rate / 1000 * frameBytes;
    const std::uint64_t byFile = (WaveCheck::kMaxFileBytes - 44) / frameBytes * frameBytes;
    const auto data = static_cast<std::uint32_t>(std::min(byLength, byFile));
    std::vector<unsigned char> out;
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    const std::string riff = "RIFF", wave = "WAVEfmt ", tag = "data";
    out.insert(out.end(), riff.begin(), riff.end());
    put(36 + data, 4);
    out.insert(out.end(), wave.begin(), wave.end());
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * static_cast<std::uint32_t>(frameBytes), 4);
    put(static_cast<std::uint32_t>(frameBytes), 2);
    put(16, 2);
    out.insert(out.end(), tag.begin(), tag.end());
    put(data, 4);
    std::minstd_rand noise(3);
    for (std::uint32_t i = 0; i < data; ++i)
        out.push_back(static_cast<unsigned char>(noise()));
    return out;
}

void BM_LoadLargestAcceptedSound(benchmark::State& state)
{
    const auto rate = static_cast<std::uint32_t>(state.range(0));
    const auto channels = static_cast<std::uint16_t>(state.range(1));
    const auto bytes = largestAccepted(rate, channels);
    state.SetLabel(std::to_string(bytes.size() / 1024) + " KiB");
    for (auto _ : state) {
        const auto loaded = WaveLoader::fromBytes(bytes, SdlAudio::kRate, "bench");
        if (!loaded.ok) {
            state.SkipWithError(loaded.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded.samples.data());
    }
}

}  // namespace

BENCHMARK(BM_LoadLargestAcceptedSound)
    ->Args({8000, 1})
    ->Args({44100, 1})
    ->Args({48000, 2})
    ->Args({192000, 2})
    ->Args({384000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayToDevice)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
