// What a sound server plays of a game A, as heard on its sink's monitor: the program plays
// through SDL's pulseaudio driver to the server sound-server.sh starts (a null sink, no sound
// card), and parec records the monitor while a scripted player plays. Every sound heard is one
// of the three sound files, and the start tune, the fish sound and the catch sound each begin
// within a few ms of the LCD change that starts them.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "SoundTakeApart.h"
#include "services/WaveLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quillfin::e2e {
namespace {

using lcd::Element;
// How far a sound's start may lie after the moments between which its LCD change came on the
// screen: the server's own latency and one block of the program's output. A sound late past
// this is the program's fault (its output opened or fed too late).
constexpr double kToleranceMs = 25.0;
// How far it may lie before them: the device starts the sound and changes the LCD in one
// handler, but the change reaches the screen only once the window is painted and the X server
// has the picture, which on a loaded machine with two processors was seen 52 ms after the sound.
constexpr double kPaintLagMs = 100.0;
// How far a sound may be from a picture and still be taken for that picture's (then held to the
// tolerance above): a sound that late is late, not another picture's.
constexpr double kPairingMs = 250.0;

// A sound file as the program plays it: converted to the device's format by its own loader.
Samples asPlayed(const QString& path)
{
    services::WaveLoader::Loaded loaded = services::WaveLoader::fromFile(path.toStdString(), kRate);
    if (!loaded.ok)
        throw std::runtime_error(loaded.error);
    return std::move(loaded.samples);
}

// The sink's monitor, recorded by parec while the test runs; each arrival of samples is noted
// on the tests' clock, so that a sample's index gives the moment it was played.
class MonitorRecording {
public:
    explicit MonitorRecording(const Screen& clock) : clock_(clock)
    {
        const QString sink = QString::fromLocal8Bit(qgetenv("QUILLFIN_E2E_SOUND_SINK"));
        QObject::connect(&parec_, &QProcess::readyReadStandardOutput, [this] { take(); });
        parec_.start(QStringLiteral("parec"),
                     {QStringLiteral("--device=%1.monitor").arg(sink), QStringLiteral("--format=s16le"),
                      QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                      QStringLiteral("--latency-msec=2"), QStringLiteral("--raw")});
        if (!parec_.waitForStarted(5000))
            throw std::runtime_error("parec does not start");
    }
    ~MonitorRecording()
    {
        parec_.kill();
        parec_.waitForFinished(2000);
    }
    // Takes in what parec has written by now.
    void poll()
    {
        parec_.waitForReadyRead(5);
        take();
    }
    const Samples& samples() const { return samples_; }
    // The tests' clock at sample index i: the earliest any arrival allows (the least delayed
    // arrival of a block gives the offset between the two clocks).
    double msAt(std::size_t i) const { return offsetMs_ + 1000.0 * static_cast<double>(i) / kRate; }

private:
    void take()
    {
        buffer_ += parec_.readAllStandardOutput();
        const qsizetype whole = buffer_.size() / 2 * 2;
        if (whole == 0)
            return;
        const std::size_t before = samples_.size();
        samples_.resize(before + static_cast<std::size_t>(whole / 2));
        std::memcpy(samples_.data() + before, buffer_.constData(), static_cast<std::size_t>(whole));
        buffer_.remove(0, whole);
        const double offset =
            static_cast<double>(clock_.nowMs()) - 1000.0 * static_cast<double>(samples_.size()) / kRate;
        offsetMs_ = std::min(offsetMs_, offset);
    }

    const Screen& clock_;
    QProcess parec_;
    QByteArray buffer_;
    Samples samples_;
    double offsetMs_ = 1e18;
};

constexpr std::array kHookCells = {Element::Im_Fish13, Element::Im_Fish24, Element::Im_Fish35};
constexpr std::array kBelowHookCells = {Element::Im_Fish12, Element::Im_Fish23, Element::Im_Fish34};
constexpr std::array kCaught = {Element::Im_Fish1Got, Element::Im_Fish2Got, Element::Im_Fish3Got};

bool anyLit(const Shot& s, const std::array<Element, 3>& cells)
{
    for (Element e : cells)
        if (lcdOf().lit(s, e))
            return true;
    return false;
}

// The moments between which an LCD change came on the screen: the last shot without it began,
// and the first with it ended.
struct Change {
    bool seen = false;
    double fromMs = 0;
    double toMs = 0;
};

TEST(SoundServer, GameAIsHeardInStepWithTheLcdAndNothingElseIs)
{
    if (qEnvironmentVariableIsEmpty("QUILLFIN_E2E_SOUND_SINK"))
        GTEST_SKIP() << "no sound server (tests/e2e/sound-server.sh starts one)";
    const std::array<Samples, 3> sounds = {asPlayed(QDir(runDir()).filePath(QStringLiteral("SOUND/START.WAV"))),
                                           asPlayed(QDir(runDir()).filePath(QStringLiteral("SOUND/FISH.WAV"))),
                                           asPlayed(QDir(runDir()).filePath(QStringLiteral("SOUND/GOT.WAV")))};
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session({runDir(), config.path(), QStringLiteral("pulseaudio"), {}, {}});
    session.start();
    session.play();
    const Screen& screen = session.screen();
    MonitorRecording recording(screen);
    // The server takes a moment to deliver the first samples; the game starts once they flow,
    // and a quarter of a second of them is silence.
    const qint64 flowing = screen.nowMs() + 15000;
    while (recording.samples().size() < kRate / 4 && screen.nowMs() < flowing)
        recording.poll();
    ASSERT_GE(recording.samples().size(), std::size_t{kRate / 4}) << "the monitor gives no samples";

    // Start, then play: walk to the line where a fish is about to bite, until a catch is seen
    // and a fish sound's picture has come after the start.
    // Every change of each kind, with the moments between which it came on the screen.
    std::array<std::vector<Change>, 3> changes;
    Shot last = screen.shot();
    Desktop::key(QStringLiteral("Left"));
    const qint64 giveUp = screen.nowMs() + 40000;
    while (screen.nowMs() < giveUp && (changes[0].empty() || changes[1].empty() || changes[2].empty())) {
        recording.poll();
        const Shot s = screen.shot();
        const auto note = [&](int which, bool before, bool now) {
            if (!before && now)
                changes[static_cast<std::size_t>(which)].push_back(
                    {true, static_cast<double>(last.startedMs), static_cast<double>(s.endedMs)});
        };
        if (changes[0].empty())
            note(0, lcdOf().lit(last, Element::Im_GameA), lcdOf().lit(s, Element::Im_GameA));
        // A fish sound is for a fish that moved just below a hook: any one of the three cells
        // turning on (not at a catch, whose picture takes the fish away).
        if (!changes[0].empty() && !anyLit(last, kCaught) && !anyLit(s, kCaught))
            for (Element cell : kBelowHookCells)
                note(1, !lcdOf().dark(last, cell), !lcdOf().dark(s, cell));
        note(2, anyLit(last, kCaught), anyLit(s, kCaught));
        const int man = lcdOf().fishermanPlace(s);
        int line = 0;
        for (const auto& cells : {kHookCells, kBelowHookCells})
            for (int lane = 3; lane >= 1; --lane)
                if (lcdOf().lit(s, cells[static_cast<std::size_t>(lane - 1)]))
                    line = lane;
        if (man != 0 && line != 0 && line != man) {
            Desktop::key(line < man ? QStringLiteral("Left") : QStringLiteral("Right"));
            screen.waitUntil([man](const Shot& moved) { return lcdOf().fishermanPlace(moved) != man; }, 300,
                             QStringLiteral("sound-server-move"));
        }
        last = s;
    }
    ASSERT_FALSE(changes[0].empty()) << "game A did not start";
    ASSERT_FALSE(changes[1].empty()) << "no fish came below a hook";
    ASSERT_FALSE(changes[2].empty()) << "no catch in 40 s";
    // The rest of the catch sound, then the program goes: nothing it plays is missed.
    const qint64 tail = screen.nowMs() + 1000;
    while (screen.nowMs() < tail)
        recording.poll();
    session.process().stop();

    const Samples& out = recording.samples();
    {
        // For whoever reads a failure: the recording as the sink played it.
        QDir().mkpath(QStringLiteral(QUILLFIN_E2E_ARTIFACTS));
        QFile raw(QStringLiteral(QUILLFIN_E2E_ARTIFACTS "/sound-server-monitor.raw"));
        if (raw.open(QIODevice::WriteOnly))
            raw.write(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size() * 2));
        for (int i = 0; i < 3; ++i) {
            QFile sound(QStringLiteral(QUILLFIN_E2E_ARTIFACTS "/sound-server-expected-%1.raw").arg(i));
            const Samples& e = sounds[static_cast<std::size_t>(i)];
            if (sound.open(QIODevice::WriteOnly))
                sound.write(reinterpret_cast<const char*>(e.data()), static_cast<qsizetype>(e.size() * 2));
        }
    }
    std::vector<Dropout> dropouts;
    const std::vector<Heard> heard = takeApart(out, sounds, dropouts);
    // Silence the server put in where the output came late: no sound of anybody's, but said.
    for (const Dropout& d : dropouts)
        std::printf("dropout of %.1f ms at %.1f ms, what was playing going on %.1f ms later than placed\n",
                    1000.0 * static_cast<double>(d.silent) / kRate, recording.msAt(d.at),
                    1000.0 * static_cast<double>(d.shift) / kRate);
    static const char* const kNames[] = {"start tune", "fish sound", "catch sound"};
    for (const Heard& h : heard)
        EXPECT_GE(h.sound, 0) << "a sound that is none of ours at " << recording.msAt(h.at) << " ms";
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(kNames[which]);
        // The first change of the kind with a sound of the kind anywhere near it (a fish cell
        // also lights in a miss's blinking, which has its own fish sounds), and the sound heard
        // nearest to it: it must begin while the change came on the screen, give or take.
        bool paired = false;
        for (const Change& c : changes[static_cast<std::size_t>(which)]) {
            const Heard* nearest = nullptr;
            double off = 1e18;
            for (const Heard& h : heard) {
                if (h.sound != which)
                    continue;
                const double t = recording.msAt(h.at);
                const double o = t < c.fromMs ? c.fromMs - t : (t > c.toMs ? t - c.toMs : 0.0);
                if (o < off) {
                    off = o;
                    nearest = &h;
                }
            }
            if (!nearest || off > kPairingMs)
                continue;
            paired = true;
            const double at = recording.msAt(nearest->at);
            std::printf("%s: heard at %.1f ms, its picture came between %.1f and %.1f ms\n", kNames[which], at,
                        c.fromMs, c.toMs);
            EXPECT_GE(at, c.fromMs - kPaintLagMs) << "heard before its picture";
            EXPECT_LE(at, c.toMs + kToleranceMs) << "heard late";
            break;
        }
        EXPECT_TRUE(paired) << "no picture of it had the sound within " << kPairingMs << " ms";
    }
}

}  // namespace
}  // namespace quillfin::e2e
