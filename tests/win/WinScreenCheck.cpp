// win-screen-check: reads the device window off a screenshot of the Windows program under wine,
// with the desktop end-to-end tests' own reader and the pictures both programs embed.
//   win-screen-check lcd SHOT.png X Y            the lit segments and the number, one line each
//   win-screen-check all-segments SHOT.png X Y   exit 0 when the window at X, Y is, pixel for
//                                                 pixel, the face with the all-segments screen
#include "LcdReader.h"

#include "game/Device.h"
#include "replay/RecordingHost.h"
#include "timing/Random.h"
#include "timing/TimeOfDay.h"
#include "timing/VirtualTime.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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
        const QImage picture(QStringLiteral(":/assets/") + name + QStringLiteral(".png"));
        p.drawImage(QPoint(info.rect.left, info.rect.top), picture, QRect(0, 0, info.rect.width, info.rect.height));
    }
    return image;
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
