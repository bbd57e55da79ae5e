// Paint cost of the device window: a full repaint, and the repaint after one segment changes.
// Targets: full repaint within 2 ms, one-segment repaint within 0.2 ms.
#include "app/DeviceWindow.h"
#include "app/ScalingEnvironment.h"
#include "app/ToQRect.h"
#include "replay/DeviceProbe.h"
#include "replay/RecordingHost.h"
#include "timing/Random.h"
#include "timing/TimeOfDay.h"
#include "timing/VirtualTime.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace quillfin;

// Members are built in the order they stand, and each takes what is above it: the clock, then what
// draws on it, then the window, then the probe into the window's device. No benchmark here
// advances the virtual time.
struct Rig {
    timing::VirtualTime time;
    timing::ClockedTimeOfDay timeOfDay{time.clock()};
    timing::SeededRandom random{timeOfDay};
    replay::RecordingHost host{replay::RecordingHost::Records::None};
    app::DeviceWindow window{time.scheduler(), timeOfDay, random, host};
    replay::DeviceProbe probe{window.device()};
    QImage target{lcd::kWindowWidth, lcd::kWindowHeight, QImage::Format_ARGB32_Premultiplied};
};

// Built at the first call and shared by the benchmarks. It holds a widget, so that first call must
// come after the QApplication exists, as it does in main.
Rig& rig()
{
    static Rig r;
    return r;
}

void BM_FullRepaint(benchmark::State& state)
{
    Rig& r = rig();
    for (auto _ : state) {
        r.window.render(&r.target);
        benchmark::DoNotOptimize(r.target.constBits());
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_OneSegmentChange(benchmark::State& state)
{
    Rig& r = rig();
    const QRect rect = app::toQRect(lcd::rectOf(lcd::Element::Im_Fish23));
    for (auto _ : state) {
        // Flips the segment on each pass, so the figure averages drawing it lit and drawing it
        // unlit.
        r.probe.lcd().setLit(lcd::Element::Im_Fish23, !r.window.device().lcd().lit(lcd::Element::Im_Fish23));
        // The offset puts the region at its own place in the image; without it the segment would
        // land in the top left corner.
        r.window.render(&r.target, rect.topLeft(), QRegion(rect));
        benchmark::DoNotOptimize(r.target.constBits());
    }
}
BENCHMARK(BM_OneSegmentChange)->Unit(benchmark::kMicrosecond);

// The path the screen takes: into the window's backing store and flushed.
void BM_OneSegmentChangeOnScreen(benchmark::State& state)
{
    Rig& r = rig();
    r.window.move(0, 0);
    r.window.show();
    // Handles the events that showing the window queued, so that they stay out of the timed loop.
    QCoreApplication::processEvents();
    const QRect rect = app::toQRect(lcd::rectOf(lcd::Element::Im_Fish23));
    for (auto _ : state) {
        r.probe.lcd().setLit(lcd::Element::Im_Fish23, !r.window.device().lcd().lit(lcd::Element::Im_Fish23));
        // Paints before it returns; update() would only queue a request, and no event loop runs
        // here to serve it.
        r.window.repaint(rect);
    }
    r.window.hide();
}
BENCHMARK(BM_OneSegmentChangeOnScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication is made, which picks its platform then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app::ScalingEnvironment::usePhysicalPixels();
    QApplication application(argc, argv);
    if (!rig().window.pictures().missing().isEmpty())
        qWarning("pictures missing: %s", qPrintable(rig().window.pictures().missing().join(QLatin1Char(' '))));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
