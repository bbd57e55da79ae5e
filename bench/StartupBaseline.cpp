// The floor for the start-up and key figures: the least a Qt Widgets program does to show a
// picture of the device's size. Shows one 611 x 319 picture (zoom times that, drawn at that
// size, when given a zoom), quits once its first frame is out, and prints what startup_bench
// prints, so that a script can set the two side by side.
//   cd build/run && startup_baseline [zoom] [--stay] [--keys]
// --stay: stays on the screen until it is ended (for a meter that watches from outside).
// --keys: stays, and a dark block where the device draws its man moves between the man's three
// places on the arrow keys, repainting only the two blocks, as the device does.
#include "ProcessFigures.h"
#include "lcd/Catalogue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using quillfin::bench::ProcessFigures;

class FirstPaint final : public QObject {
public:
    explicit FirstPaint(bool quit) : quit_(quit) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || done_)
            return false;
        done_ = true;
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, e);
        // The first paint is flushed before the loop turns again.
        QTimer::singleShot(0, [quit = quit_] {
            frameEpochNs = ProcessFigures::epochNs();
            frameCpuMs = ProcessFigures::cpuMs();
            if (quit)
                QCoreApplication::quit();
        });
        return true;
    }
    static inline long long frameEpochNs = 0;
    static inline double frameCpuMs = 0;

private:
    bool quit_;
    bool done_ = false;
};

// The picture, and in the key mode a block standing where the man would.
class Face final : public QLabel {
public:
    Face(int zoom, bool keys) : zoom_(zoom), keys_(keys) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QLabel::paintEvent(e);
        if (!keys_)
            return;
        QPainter p(this);
        p.fillRect(block(place_), Qt::black);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const int step = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
        const int to = place_ + step;
        if (!keys_ || step == 0 || to < 0 || to > 2 || e->isAutoRepeat())
            return QLabel::keyPressEvent(e);
        update(block(place_));
        place_ = to;
        update(block(place_));
    }

private:
    QRect block(int place) const
    {
        using quillfin::lcd::Element;
        static constexpr std::array<Element, 3> kPlaces{Element::Im_Man1, Element::Im_Man2, Element::Im_Man3};
        const quillfin::lcd::Rect& r = quillfin::lcd::rectOf(kPlaces[static_cast<std::size_t>(place)]);
        return QRect(r.left * zoom_, r.top * zoom_, r.width * zoom_, r.height * zoom_);
    }
    int zoom_;
    bool keys_;
    int place_ = 1;
};

}  // namespace

int main(int argc, char** argv)
{
    const long long mainEpochNs = ProcessFigures::epochNs();
    QApplication application(argc, argv);
    int zoom = 1;
    bool stay = false;
    bool keys = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stay") == 0)
            stay = true;
        else if (std::strcmp(argv[i], "--keys") == 0)
            stay = keys = true;
        else
            zoom = std::max(1, std::atoi(argv[i]));
    }
    Face picture(zoom, keys);
    QPixmap face(zoom > 1 ? QStringLiteral(":/assets/Im_Base@%1x.png").arg(zoom)
                          : QStringLiteral(":/assets/Im_Base.png"));
    face.setDevicePixelRatio(1.0);
    picture.setPixmap(face);
    picture.setFixedSize(611 * zoom, 319 * zoom);
    FirstPaint probe(!stay);
    picture.installEventFilter(&probe);
    picture.show();
    if (stay)
        return QApplication::exec();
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
