// The floor for the start-up benchmark: the least a Qt Widgets program does to show a picture
// of the device's size. Shows one 611 x 319 picture (zoom times that, drawn at that size, when
// given a zoom), quits once its first frame is out, and prints what startup_bench prints, so
// that a script can set the two side by side.
//   cd build/run && startup_baseline [zoom]
#include "ProcessFigures.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

using quillfin::bench::ProcessFigures;

class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || done_)
            return false;
        done_ = true;
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, e);
        // The first paint is flushed before the loop turns again.
        QTimer::singleShot(0, [] {
            frameEpochNs = ProcessFigures::epochNs();
            frameCpuMs = ProcessFigures::cpuMs();
            QCoreApplication::quit();
        });
        return true;
    }
    static inline long long frameEpochNs = 0;
    static inline double frameCpuMs = 0;

private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const long long mainEpochNs = ProcessFigures::epochNs();
    QApplication application(argc, argv);
    const int zoom = argc > 1 ? std::atoi(argv[1]) : 1;
    QLabel picture;
    QPixmap face(zoom > 1 ? QStringLiteral(":/assets/Im_Base@%1x.png").arg(zoom)
                          : QStringLiteral(":/assets/Im_Base.png"));
    face.setDevicePixelRatio(1.0);
    picture.setPixmap(face);
    picture.setFixedSize(611 * zoom, 319 * zoom);
    FirstPaint probe;
    picture.installEventFilter(&probe);
    picture.show();
    QTimer::singleShot(5000, &application, &QCoreApplication::quit);
    QApplication::exec();
    if (FirstPaint::frameEpochNs == 0) {
        std::printf("no frame painted within 5 s\n");
        return 1;
    }
    std::printf("main_epoch_ns=%lld first_frame_epoch_ns=%lld peak_kib=%ld cpu_ms=%.1f\n", mainEpochNs,
                FirstPaint::frameEpochNs, ProcessFigures::peakKiB(), FirstPaint::frameCpuMs);
    return 0;
}
