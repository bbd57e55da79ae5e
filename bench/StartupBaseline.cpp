// The floor for the start-up and key figures: the least a Qt Widgets program does to show a
// picture of the device's size. Shows one 611 x 319 picture (zoom times that, drawn at that
// size, when given a zoom), quits once its first frame is out, and prints what startup_bench
// prints, so that a script can set the two side by side.
//   cd build/run && startup_baseline [zoom] [--stay] [--texts] [--keys [--tick MS]]
// --stay: stays on the screen until it is ended (for a meter that watches from outside).
// --texts: the splash's texts drawn over the picture too, each in the face, size and weight the
// splash draws it in (named by its installed family), and the caption in the default font: the
// least any program that shows those texts in its first frame has to do for them.
// --keys: stays, and a dark block where the device draws its man moves between the man's three
// places on the arrow keys, repainting only the two blocks, as the device does.
// --tick MS: besides, a second block steps through three of the fish's places every MS ms,
// repainting the block it leaves and the one it reaches, as the device's own tick must.
#include "ProcessFigures.h"
#include "face/Texts.h"
#include "lcd/Catalogue.h"

#include <QApplication>
#include <QFont>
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

using quillfin::lcd::Element;

QRect blockAt(Element e, int zoom)
{
    const quillfin::lcd::Rect& r = quillfin::lcd::rectOf(e);
    return QRect(r.left * zoom, r.top * zoom, r.width * zoom, r.height * zoom);
}

// The picture, and in the key mode a block standing where the man would.
class Face final : public QLabel {
public:
    Face(int zoom, bool keys) : zoom_(zoom), keys_(keys) {}

    // One step of the fish's block, at the tick.
    void step()
    {
        update(blockAt(kFish[fish_], zoom_));
        fish_ = (fish_ + 1) % kFish.size();
        update(blockAt(kFish[fish_], zoom_));
        ticking_ = true;
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QLabel::paintEvent(e);
        if (!keys_)
            return;
        QPainter p(this);
        p.fillRect(block(place_), Qt::black);
        if (ticking_)
            p.fillRect(blockAt(kFish[fish_], zoom_), Qt::black);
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
        static constexpr std::array<Element, 3> kPlaces{Element::Im_Man1, Element::Im_Man2, Element::Im_Man3};
        return blockAt(kPlaces[static_cast<std::size_t>(place)], zoom_);
    }
    static constexpr std::array<Element, 3> kFish{Element::Im_Fish11, Element::Im_Fish12, Element::Im_Fish13};
    int zoom_;
    bool keys_;
    int place_ = 1;
    std::size_t fish_ = 0;
    bool ticking_ = false;
};

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The splash's texts at its own places (zoomed), in its faces.
void addTexts(QWidget* face, int zoom)
{
    struct Line {
        QString text;
        QRect box;
        int pixels;
        bool bold;
        bool underline;
    };
    const Line lines[] = {
        {text(quillfin::face::Texts::title()), {10, 16, 249, 15}, 12, true, false},
        {QString::fromStdString(quillfin::face::Texts::versionLine()), {87, 32, 96, 15}, 12, true, false},
        {text(quillfin::face::Texts::kHomePage), {36, 212, 198, 15}, 12, false, true},
        {text(quillfin::face::Texts::kMailAddress), {24, 234, 222, 15}, 12, false, true},
        {text(quillfin::face::Texts::kPlay), {102, 258, 65, 25}, 11, true, false},
    };
    for (const Line& l : lines) {
        auto* label = new QLabel(l.text, face);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(l.pixels * zoom);
        font.setBold(l.bold);
        font.setUnderline(l.underline);
        font.setStyleStrategy(QFont::NoFontMerging);
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(QRect(l.box.topLeft() * zoom, l.box.size() * zoom));
    }
    auto* caption = new QLabel(text(quillfin::face::Texts::kSplashCaption), face);
    caption->move(300 * zoom, 16 * zoom);
}

}  // namespace

int main(int argc, char** argv)
{
    const long long mainEpochNs = ProcessFigures::epochNs();
    QApplication application(argc, argv);
    int zoom = 1;
    bool stay = false;
    bool keys = false;
    bool texts = false;
    int tickMs = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stay") == 0)
            stay = true;
        else if (std::strcmp(argv[i], "--keys") == 0)
            stay = keys = true;
        else if (std::strcmp(argv[i], "--texts") == 0)
            texts = true;
        else if (std::strcmp(argv[i], "--tick") == 0 && i + 1 < argc)
            tickMs = std::max(1, std::atoi(argv[++i]));
        else
            zoom = std::max(1, std::atoi(argv[i]));
    }
    Face picture(zoom, keys);
    QPixmap face(zoom > 1 ? QStringLiteral(":/assets/Im_Base@%1x.png").arg(zoom)
                          : QStringLiteral(":/assets/Im_Base.png"));
    face.setDevicePixelRatio(1.0);
    picture.setPixmap(face);
    picture.setFixedSize(611 * zoom, 319 * zoom);
    if (texts)
        addTexts(&picture, zoom);
    QTimer tick;
    if (keys && tickMs > 0) {
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, &picture, &Face::step);
        tick.start(tickMs);
    }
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
