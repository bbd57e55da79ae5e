// win-screen-check: reads the device window off a screenshot of the Windows program under wine,
// with the desktop end-to-end tests' own reader and the pictures both programs embed.
//   win-screen-check lcd SHOT.png X Y [ZOOM]     the lit segments and the number, one line each,
//                                                 of the window at X, Y at that zoom (1 unless
//                                                 given)
//   win-screen-check all-segments SHOT.png X Y [ZOOM]
//                                                exit 0 when the window at X, Y is, pixel for
//                                                 pixel, the face with the all-segments screen
//                                                 at that zoom (1 unless given), over the part
//                                                 of it that is on the screen
//   win-screen-check play-game-a - X Y           plays the running game A on the screen with
//                                                 the arrow keys (xdotool) until its third miss;
//                                                 prints the final score
//   win-screen-check cursor                      the X server's cursor now, one line equal for
//                                                 equal cursors
#include "LcdReader.h"
#include "XCursorShape.h"

#include "app/ElementPictures.h"
#include "face/DrawList.h"
#include "face/Placement.h"
#include "game/Device.h"
#include "replay/RecordingHost.h"
#include "timing/Random.h"
#include "timing/TimeOfDay.h"
#include "timing/VirtualTime.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace quillfin;

namespace {

// The device right after its creation at a zoom, drawn by the desktop program's own rule: the
// face, then every shown element in stacking order, each picture as the desktop program reads
// it at that zoom.
QImage allSegmentsPicture(int zoom)
{
    timing::VirtualTime time;
    timing::ClockedTimeOfDay timeOfDay(time.clock());
    timing::SeededRandom random(timeOfDay);
    replay::RecordingHost host;
    game::Device device(time.scheduler(), timeOfDay, random, host);
    device.FormCreate();
    const app::ElementPictures pictures(QStringLiteral(":/assets/"), zoom);
    QImage image(lcd::kWindowWidth * zoom, lcd::kWindowHeight * zoom, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    face::forEachDraw(device.lcd(), [&](const face::Draw& d) {
        const QImage& picture = pictures.picture(d.picture);
        const QRect at(d.at.left * zoom, d.at.top * zoom, d.at.width * zoom, d.at.height * zoom);
        if (!picture.isNull())
            p.drawImage(at.topLeft(), picture, QRect(QPoint(0, 0), at.size()));
    });
    return image;
}

// The device window of a shot at a zoom, brought to the device's own size by taking the top-left
// pixel of every zoom x zoom block: the LCD's pictures are blown up pixel by pixel at a zoom, so
// the reader sees them as at zoom 1.
e2e::Shot deviceSize(const e2e::Shot& shot, int zoom)
{
    e2e::Shot small;
    small.image = QImage(lcd::kWindowWidth, lcd::kWindowHeight, QImage::Format_RGB32);
    small.image.fill(Qt::white);
    for (int y = 0; y < lcd::kWindowHeight; ++y) {
        for (int x = 0; x < lcd::kWindowWidth; ++x) {
            const QPoint at = shot.origin + QPoint(x * zoom, y * zoom);
            if (shot.image.rect().contains(at))
                small.image.setPixel(x, y, shot.image.pixel(at));
        }
    }
    return small;
}

QImage grabScreen()
{
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    import.waitForFinished(10000);
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

void key(const char* name)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(name)});
}

// Goes to the lane of the fish nearest its hook, one press at a time, until the third miss.
int playGameA(QPoint origin)
{
    using lcd::Element;
    const e2e::LcdReader& reader = e2e::LcdReader::instance();
    constexpr Element kMen[] = {Element::Im_Man1, Element::Im_Man2, Element::Im_Man3};
    constexpr Element kHook[] = {Element::Im_Fish13, Element::Im_Fish24, Element::Im_Fish35};
    constexpr Element kBelowHook[] = {Element::Im_Fish12, Element::Im_Fish23, Element::Im_Fish34};
    constexpr Element kMisses[] = {Element::Im_Miss1, Element::Im_Miss2, Element::Im_Miss3};
    int lastScore = -1;
    QElapsedTimer sinceStart;
    sinceStart.start();
    while (sinceStart.elapsed() < 180'000) {
        e2e::Shot shot;
        shot.image = grabScreen();
        shot.origin = origin;
        if (shot.image.isNull())
            continue;
        int misses = 0;
        for (Element m : kMisses)
            misses += reader.lit(shot, m) ? 1 : 0;
        if (misses == 3)
            return lastScore;
        if (const int score = reader.score(shot); score >= 0)
            lastScore = score;
        int man = 0;
        for (int i = 0; i < 3; ++i)
            man = reader.lit(shot, kMen[i]) ? i + 1 : man;
        int target = 0;
        for (const auto* cells : {kHook, kBelowHook}) {
            for (int i = 0; i < 3 && target == 0; ++i)
                target = reader.lit(shot, cells[i]) ? i + 1 : 0;
        }
        // One press per place: the device moves the fisherman once per press.
        for (int step = man; man != 0 && target != 0 && step != target; step += target < man ? -1 : 1)
            key(target < man ? "Left" : "Right");
        if (man == 0 || target == 0 || target == man)
            QThread::msleep(50);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "cursor") {
        const std::string shape = e2e::XCursorShape::current();
        std::printf("%s\n", shape.c_str());
        return shape.empty() ? 1 : 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: win-screen-check lcd|all-segments|play-game-a SHOT.png X Y [ZOOM]\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    if (mode == QLatin1String("play-game-a")) {
        const int score = playGameA(QPoint(std::atoi(argv[3]), std::atoi(argv[4])));
        std::printf("final score %d\n", score);
        return score >= 0 ? 0 : 1;
    }
    e2e::Shot shot;
    shot.image = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    shot.origin = QPoint(std::atoi(argv[3]), std::atoi(argv[4]));
    if (shot.image.isNull()) {
        std::fprintf(stderr, "win-screen-check: cannot read %s\n", argv[2]);
        return 2;
    }
    const int zoom = argc == 6 ? std::atoi(argv[5]) : 1;
    if (face::Placement::clampZoom(zoom) != zoom) {
        std::fprintf(stderr, "win-screen-check: no zoom %s\n", argv[5]);
        return 2;
    }
    if (mode == QLatin1String("lcd")) {
        if (zoom > 1)
            shot = deviceSize(shot, zoom);
        const e2e::LcdReader& reader = e2e::LcdReader::instance();
        std::printf("number %s\n", qPrintable(reader.number(shot).replace(QLatin1Char(' '), QLatin1Char('_'))));
        std::printf("score %d\n", reader.score(shot));
        std::printf("lit %s\n", qPrintable(reader.describe(shot)));
        return 0;
    }
    if (mode == QLatin1String("all-segments")) {
        const QImage expected = allSegmentsPicture(zoom);
        // The window may reach past the screen's edge at a zoom: what is on the screen is read.
        const QRect onScreen = QRect(shot.origin, expected.size()) & shot.image.rect();
        int differing = 0;
        for (int y = onScreen.top(); y <= onScreen.bottom(); ++y) {
            for (int x = onScreen.left(); x <= onScreen.right(); ++x) {
                const QPoint inWindow = QPoint(x, y) - shot.origin;
                if ((expected.pixel(inWindow) & 0xffffff) != (shot.image.pixel(x, y) & 0xffffff))
                    ++differing;
            }
        }
        std::printf("differing pixels %d of %d (%dx%d of the %dx%d window on the screen)\n", differing,
                    onScreen.width() * onScreen.height(), onScreen.width(), onScreen.height(), expected.width(),
                    expected.height());
        return differing == 0 && !onScreen.isEmpty() ? 0 : 1;
    }
    std::fprintf(stderr, "win-screen-check: unknown mode %s\n", argv[1]);
    return 2;
}
