// Scheduler throughput in virtual time: timer events fired per second of host CPU.
#include "timing/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace quillfin::timing;

static void BM_SchedulerEvents(benchmark::State& state)
{
    // Eight timers, as the device has, at the device's own intervals.
    VirtualTime vt;
    const int intervals[] = {1000, 200, 250, 150, 120, 440, 240, 290};
    std::vector<std::unique_ptr<Timer>> timers;
    long long handled = 0;
    for (int iv : intervals) {
        timers.push_back(std::make_unique<Timer>(vt.scheduler(), iv, [&handled] { ++handled; }));
        timers.back()->SetEnabled(true);
    }
    long long events = 0;
    for (auto _ : state)
        events += vt.advance(10'000);
    benchmark::DoNotOptimize(handled);
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SchedulerEvents);
