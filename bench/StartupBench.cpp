// Start-up as the program makes it (the program's own host: SDL sound opened from ./SOUND,
// the best-score store), timed from main() to the first painted frame, phase by phase: what
// happens inside the process, which x_meter (launch to the first drawing the X server shows,
// beside startup_baseline) cannot see.
//   cd build/run && startup_bench [device|program] [zoom]   (offscreen unless QT_QPA_PLATFORM says otherwise)
// device: the device window alone, shown on the screen; program: the whole start-up of the
// program (device window off-screen, about window, splash), up to the splash's first frame,
// which is the first thing the user sees. The first frame is taken at the turn of the event
// loop after its paint, ahead of the work the start-up leaves for after it.
// Prints the phases and, for a script that knows when it launched us, the wall-clock moment
// of main() and of the first frame in nanoseconds since the epoch.
#include "PaintProbeWindow.h"
#include "ProcessFigures.h"
#include "app/AppHost.h"
#include "app/Startup.h"
#include "timing/RealTime.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

using quillfin::bench::ProcessFigures;
using Steady = std::chrono::steady_clock;

double msBetween(Steady::time_point a, Steady::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The splash paints through its children too; the end of its first paint event is what counts.
// The moment its frame is out is taken at the next turn of the loop, queued before the paint
// so that it comes ahead of the work the start-up queues for after the first frame.
class SplashPaintProbe final : public QObject {
public:
    SplashPaintProbe(std::function<void()> beforePaint, std::function<void(Steady::time_point)> painted)
        : beforePaint_(std::move(beforePaint)),
          painted_(std::move(painted))
    {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            watched->removeEventFilter(this);
            beforePaint_();
            QCoreApplication::sendEvent(watched, e);  // paint now, then note the moment
            painted_(Steady::now());
            return true;
        }
        return false;
    }

private:
    std::function<void()> beforePaint_;
    std::function<void(Steady::time_point)> painted_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    using namespace quillfin;
    const long long mainEpochNs = ProcessFigures::epochNs();
    const Steady::time_point atMain = Steady::now();
    const bool wholeProgram = argc > 1 && std::string(argv[1]) == "program";
    const int zoom = argc > 2 ? std::atoi(argv[2]) : 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    app::Startup::prepare();
    QApplication application(argc, argv);
    app::Startup::setUpApplication();
    const Steady::time_point atApplication = Steady::now();

    timing::RealTime time;
    app::AppHost host;
    bench::PaintProbeWindow window(time.scheduler, time.timeOfDay, time.random, host);
    const Steady::time_point atWindow = Steady::now();

    // The first paint of a shown window is flushed by the handling of its expose, which ends
    // before the event loop turns again: the next turn marks the end of the first frame.
    std::optional<Steady::time_point> atPaint;
    std::optional<Steady::time_point> atFrame;
    long long frameEpochNs = 0;
    double frameCpuMs = 0;
    auto noteFrameAtNextTurn = [&] {
        QTimer::singleShot(0, &application, [&] {
            atFrame = Steady::now();
            frameEpochNs = ProcessFigures::epochNs();
            frameCpuMs = ProcessFigures::cpuMs();
            QCoreApplication::quit();
        });
    };
    window.onPainted([&](const QRegion&, Steady::time_point done) {
        if (wholeProgram || atPaint)
            return;
        atPaint = done;
        noteFrameAtNextTurn();
    });
    window.setZoom(zoom);
    std::optional<app::Startup> startup;
    SplashPaintProbe splashProbe(noteFrameAtNextTurn, [&](Steady::time_point done) { atPaint = done; });
    if (wholeProgram) {
        startup.emplace(window);
        startup->splash().installEventFilter(&splashProbe);
    } else {
        // On the screen: the program's own start position lies outside it and gets no paint
        // until the splash dialog brings the window in.
        window.move(0, 0);
    }
    window.show();
    const Steady::time_point atShow = Steady::now();
    QTimer::singleShot(5000, &application, &QCoreApplication::quit);
    QApplication::exec();

    if (!atFrame) {
        std::printf("no frame painted within 5 s\n");
        return 1;
    }
    std::printf("main -> QApplication        %8.2f ms\n", msBetween(atMain, atApplication));
    std::printf("QApplication -> window made %8.2f ms\n", msBetween(atApplication, atWindow));
    std::printf("window made -> shown        %8.2f ms\n", msBetween(atWindow, atShow));
    std::printf("shown -> first paint done   %8.2f ms\n", msBetween(atShow, *atPaint));
    std::printf("main -> first frame         %8.2f ms\n", msBetween(atMain, *atFrame));
    std::printf("main_epoch_ns=%lld first_frame_epoch_ns=%lld peak_kib=%ld cpu_ms=%.1f\n", mainEpochNs, frameEpochNs,
                ProcessFigures::peakKiB(), frameCpuMs);
    return 0;
}
