// win-screen-check: reads the device window off a screenshot of the Windows program under wine,
// with the desktop end-to-end tests' own reader and the pictures both programs embed.
//   win-screen-check lcd SHOT.png X Y            the lit segments and the number, one line each
//   win-screen-check all-segments SHOT.png X Y   exit 0 when the window at X, Y is, pixel for
//                                                 pixel, the face with the all-segments screen
//   win-screen-check play-game-a - X Y           plays the running game A on the screen with
//                                                 the arrow keys (xdotool) until its third miss;
//                                                 prints the final score
#include "LcdReader.h"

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

using namespace quillfin;

namespace {

// The device right after its creation, drawn as the Windows program draws it: the face, then
// every shown element in stacking order.
QImage allSegmentsPicture()
{
    timing::VirtualTime time;
    timing::ClockedTimeOfDay timeOfDay(time.clock());
    timing::SeededRandom random(timeOfDay);
    replay::RecordingHost host;
    game::Device device(time.scheduler(), timeOfDay, random, host);
    device.FormCreate();
    QImage image(lcd::kWindowWidth, lcd::kWindowHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (const lcd::ElementInfo& info : lcd::kCatalogue) {
        if (info.kind != lcd::Kind::Face && !device.lcd().lit(info.id))
            continue;
        QString name = QString::fromLatin1(info.name.data(), qsizetype(info.name.size()));
        if (info.kind == lcd::Kind::DigitPlace) {
            const int glyph = device.lcd().picture(info.id);
            if (glyph == lcd::Lcd::kNoGlyph)
                continue;
            const std::string_view g = lcd::info(lcd::glyphElement(glyph)).name;
            name = QString::fromLatin1(g.data(), qsizetype(g.size()));
        } else if (info.kind != lcd::Kind::Face && info.kind != lcd::Kind::Button && info.kind != lcd::Kind::Segment) {
            continue;
        }
        QImage picture(QStringLiteral(":/assets/") + name + QStringLiteral(".png"));
        // The LCD's pictures show only their black: white is the see-through ground.
        if (info.kind == lcd::Kind::Segment || info.kind == lcd::Kind::DigitPlace) {
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < picture.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    line[x] = (line[x] & 0xffffffu) == 0xffffffu ? 0u : (line[x] | 0xff000000u);
            }
        }
        p.drawImage(QPoint(info.rect.left, info.rect.top), picture, QRect(0, 0, info.rect.width, info.rect.height));
    }
    return image;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: win-screen-check lcd|all-segments SHOT.png X Y\n");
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
    if (mode == QLatin1String("lcd")) {
        const e2e::LcdReader& reader = e2e::LcdReader::instance();
        std::printf("number %s\n", qPrintable(reader.number(shot).replace(QLatin1Char(' '), QLatin1Char('_'))));
        std::printf("score %d\n", reader.score(shot));
        std::printf("lit %s\n", qPrintable(reader.describe(shot)));
        return 0;
    }
    if (mode == QLatin1String("all-segments")) {
        const QImage expected = allSegmentsPicture();
        const QImage seen = shot.image.copy(QRect(shot.origin, expected.size()));
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                if ((expected.pixel(x, y) & 0xffffff) != (seen.pixel(x, y) & 0xffffff))
                    ++differing;
            }
        }
        std::printf("differing pixels %d of %d\n", differing, expected.width() * expected.height());
        return differing == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "win-screen-check: unknown mode %s\n", argv[1]);
    return 2;
}
