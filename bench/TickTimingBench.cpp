// Rhythm of the 120 ms game tick in the real Qt event loop, driven by the real SchedulerDriver,
// with a plain coarse QTimer of the same period running beside it as the baseline.
// Targets for the device's tick: median |period error| <= 0.5 ms, p99 <= 3 ms, mean period
// within 0.1 % of 120 ms.
//   tick_timing_bench [seconds=60]      (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "KeepGameGoing.h"
#include "SampleStats.h"
#include "app/DeviceWindow.h"
#include "app/ScalingEnvironment.h"
#include "replay/RecordingHost.h"
#include "timing/RealTime.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace quillfin;
using Steady = std::chrono::steady_clock;

constexpr double kNominalMs = 120.0;

double msBetween(Steady::time_point a, Steady::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
           + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Periods between consecutive events; a period counts only when the tick ran on at 120 ms
// between its two events (no catch, miss or speed change restarted it).
struct PeriodLog {
    std::vector<Steady::time_point> events;
    std::vector<double> periods;
    bool runningAtNominal = false;

    void event(Steady::time_point t)
    {
        if (runningAtNominal && !events.empty())
            periods.push_back(msBetween(events.back(), t));
        events.push_back(t);
    }
};

void printRow(const char* name, const PeriodLog& log)
{
    std::vector<double> errors;
    errors.reserve(log.periods.size());
    for (double p : log.periods)
        errors.push_back(std::fabs(p - kNominalMs));
    const bench::SampleStats period(log.periods);
    const bench::SampleStats error(errors);
    const double driftPct = (period.mean() - kNominalMs) / kNominalMs * 100.0;
    // Where the last event lies against a grid of exact periods from the first one.
    double slipMs = 0.0;
    if (log.events.size() > 1) {
        const double span = msBetween(log.events.front(), log.events.back());
        slipMs = span - kNominalMs * static_cast<double>(log.events.size() - 1);
    }
    std::printf("%-22s %6zu %10.3f %+8.3f%% %9.3f %9.3f %9.3f %9.3f %9.3f %+9.1f\n", name, period.count(),
                period.mean(), driftPct, error.median(), error.percentile(99.0), error.max(), period.min(),
                period.max(), slipMs);
}

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app::ScalingEnvironment::usePhysicalPixels();
    QApplication application(argc, argv);

    // The device clock counts whole milliseconds from its making; originAt is that moment to a
    // microsecond or so, to tell how late each event came after the millisecond it was due.
    const Steady::time_point originAt = Steady::now();
    timing::RealTime time;
    replay::RecordingHost host{replay::RecordingHost::Records::None};
    app::DeviceWindow window(time.scheduler, time.timeOfDay, time.random, host);
    window.move(0, 0);
    window.show();
    const game::Device& device = window.device();
    replay::DeviceProbe probe(window.device());

    PeriodLog tick;
    long long ticksAtOtherSpeed = 0;
    std::vector<double> lateness;
    const timing::Timer& gioco = device.timers().TimerGioco;
    window.device().watchTicks(
        [&] {
            const Steady::time_point now = Steady::now();
            tick.event(now);
            // The scheduler has already moved due() on by one period.
            const timing::TimeMs dueMs = gioco.due() - gioco.Interval();
            lateness.push_back(msBetween(originAt + std::chrono::milliseconds(dueMs), now));
        },
        [&] {
            bench::clearHooks(probe, device);
            tick.runningAtNominal = gioco.Enabled() && gioco.Interval() == 120;
            if (gioco.Interval() != 120)
                ++ticksAtOtherSpeed;
        });

    PeriodLog baseline;
    QTimer coarse;
    coarse.setTimerType(Qt::CoarseTimer);
    coarse.setInterval(120);
    QObject::connect(&coarse, &QTimer::timeout, [&] { baseline.event(Steady::now()); });
    baseline.runningAtNominal = true;

    // Game A, as the player starts it: the left arrow pressed and released.
    QTimer::singleShot(500, &window, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        QApplication::sendEvent(&window, &release);
        coarse.start();
    });

    double cpuAtStart = 0.0;
    Steady::time_point wallAtStart;
    QTimer::singleShot(1500, &window, [&] {
        cpuAtStart = cpuSeconds();
        wallAtStart = Steady::now();
    });
    QTimer::singleShot(1500 + seconds * 1000, &application, &QCoreApplication::quit);
    QApplication::exec();
    const double cpuPct = (cpuSeconds() - cpuAtStart) / (msBetween(wallAtStart, Steady::now()) / 1000.0) * 100.0;

    std::printf("Game tick period over %d s (nominal %.0f ms); errors are |period - nominal| in ms\n", seconds,
                kNominalMs);
    std::printf("%-22s %6s %10s %9s %9s %9s %9s %9s %9s %9s\n", "timer", "n", "mean ms", "drift", "med err", "p99 err",
                "max err", "min ms", "max ms", "slip ms");
    printRow("TimerGioco (driver)", tick);
    printRow("QTimer coarse 120 ms", baseline);
    const bench::SampleStats late(lateness);
    std::printf("TimerGioco lateness after its due millisecond: median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                late.median(), late.percentile(99.0), late.max());
    std::printf("targets (TimerGioco): med err <= 0.5 ms, p99 err <= 3 ms, |drift| <= 0.1 %%\n");
    std::printf("ticks at another speed: %lld; CPU of this process while playing: %.2f %% of one core\n",
                ticksAtOtherSpeed, cpuPct);
    const bench::SampleStats period(tick.periods);
    std::vector<double> errors;
    for (double p : tick.periods)
        errors.push_back(std::fabs(p - kNominalMs));
    const bench::SampleStats error(errors);
    const bool met = period.count() > 0 && error.median() <= 0.5 && error.percentile(99.0) <= 3.0
                     && std::fabs(period.mean() - kNominalMs) / kNominalMs <= 0.001;
    std::printf("result: %s\n", met ? "targets met" : "targets NOT met");
    return 0;
}
