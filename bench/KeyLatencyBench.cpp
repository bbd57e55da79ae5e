// From an arrow key press during play to the repainted fisherman at his new place, in the real
// window and event loop. Target: within one 60 Hz frame (16.7 ms).
//   key_latency_bench [presses=200]      (offscreen unless QT_QPA_PLATFORM says otherwise)
// Presses are posted at random moments, as the window system would queue them, so they meet
// the game tick, the leg animation and the catch-free play at any point.
#include "KeepGameGoing.h"
#include "PaintProbeWindow.h"
#include "SampleStats.h"
#include "app/ScalingEnvironment.h"
#include "app/ToQRect.h"
#include "replay/RecordingHost.h"
#include "timing/RealTime.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

namespace {

using namespace quillfin;
using Steady = std::chrono::steady_clock;

double msBetween(Steady::time_point a, Steady::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

QRect manRect(const game::Device& d, int place)
{
    return app::toQRect(lcd::rectOf(d.tables().ManSeg[static_cast<std::size_t>(place)][0]));
}

}  // namespace

int main(int argc, char** argv)
{
    const int presses = argc > 1 ? std::atoi(argv[1]) : 200;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app::ScalingEnvironment::usePhysicalPixels();
    QApplication application(argc, argv);

    timing::RealTime time;
    replay::RecordingHost host{replay::RecordingHost::Records::None};
    bench::PaintProbeWindow window(time.scheduler, time.timeOfDay, time.random, host);
    window.move(0, 0);
    window.show();
    const game::Device& device = window.device();
    replay::DeviceProbe probe(window.device());
    window.device().watchTicks({}, [&] { bench::clearHooks(probe, device); });

    struct Pending {
        Steady::time_point posted;
        int place;
        std::optional<Steady::time_point> painted;
    };
    std::optional<Pending> pending;
    std::vector<double> toPaint;
    std::vector<double> toFlush;
    int skipped = 0;

    window.onPainted([&](const QRegion& region, Steady::time_point done) {
        if (pending && !pending->painted && device.state().ManPos == pending->place
            && region.intersects(manRect(device, pending->place)))
            pending->painted = done;
    });
    window.onFlushed([&](Steady::time_point done) {
        if (!pending || !pending->painted)
            return;
        toPaint.push_back(msBetween(pending->posted, *pending->painted));
        toFlush.push_back(msBetween(pending->posted, done));
        pending.reset();
    });

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> gap(60, 400);
    std::bernoulli_distribution leftward(0.5);
    int sent = 0;
    QTimer presser;
    presser.setSingleShot(true);
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (sent >= presses) {
            QCoreApplication::quit();
            return;
        }
        if (pending) {
            // The last press never showed (the fisherman could not move): not a latency.
            ++skipped;
            pending.reset();
        }
        const int from = device.state().ManPos;
        const bool left = from == 3 || (from != 1 && leftward(rng));
        const Qt::Key key = left ? Qt::Key_Left : Qt::Key_Right;
        if (device.state().CanMove)
            pending = Pending{Steady::now(), from + (left ? -1 : 1), std::nullopt};
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QTimer::singleShot(30, &window, [&window, key] {
            QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
        });
        ++sent;
        presser.start(gap(rng));
    });

    // Game A first, then the presses once the fisherman stands at his start place.
    QTimer::singleShot(300, &window, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        QApplication::sendEvent(&window, &release);
        presser.start(1200);
    });
    QApplication::exec();

    const bench::SampleStats paint(toPaint);
    const bench::SampleStats flush(toFlush);
    std::printf("Arrow key press to repainted fisherman, %zu presses measured (%d without a move)\n", flush.count(),
                skipped);
    std::printf("%-28s %9s %9s %9s %9s\n", "ms from press", "median", "p99", "max", "mean");
    std::printf("%-28s %9.3f %9.3f %9.3f %9.3f\n", "to end of paint", paint.median(), paint.percentile(99.0),
                paint.max(), paint.mean());
    std::printf("%-28s %9.3f %9.3f %9.3f %9.3f\n", "to end of update (flushed)", flush.median(), flush.percentile(99.0),
                flush.max(), flush.mean());
    std::printf("target: max <= 16.7 ms -> %s\n", flush.count() > 0 && flush.max() <= 16.7 ? "met" : "NOT met");
    return 0;
}
