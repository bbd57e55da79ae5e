// What a sound server plays of a game A, as heard on its sink's monitor: the program plays
// through SDL's pulseaudio driver to the server sound-server.sh starts (a null sink, no sound
// card), and parec records the monitor while a scripted player plays. Every sound heard is one
// of the three sound files, and the start tune, the fish sound and the catch sound each begin
// within a few ms of the LCD change that starts them.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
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
using Samples = std::vector<std::int16_t>;

constexpr int kRate = 44100;
constexpr int kSilence = 64;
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

struct Heard {
    int sound;             // 0 start tune, 1 fish, 2 catch; -1 none of ours
    std::size_t at;        // where in the recording it begins
    std::size_t from = 0;  // where in its file (a fish sound cut by a catch goes on from there)
};

// The recording taken apart into our sounds, the way the program mixes them: each sound starts
// where what is heard departs from the sounds found so far, and is the file (or the rest of a
// fish sound that a catch cut) that, added to them and clipped, gives exactly what is heard; a
// catch cuts the fish sound where it starts, and a sound that stops (the start tune at a miss)
// is cut where what is heard falls short of it; silence the server put in where the output came
// late delays what follows (noted in dropouts). Whatever departs otherwise is reported as a sound
// of nobody's.
struct Dropout {
    std::size_t at;
    std::size_t length;
};

std::vector<Heard> takeApart(const Samples& out, const std::array<Samples, 3>& sounds, std::vector<Dropout>& dropouts)
{
    constexpr int kNoise = 8;  // the server passes our samples through; this allows rounding
    const std::size_t window = kRate / 50;
    std::vector<std::int32_t> model(out.size(), 0);
    std::vector<Heard> heard;
    std::array<std::size_t, 3> endOf{};  // where each sound last placed ends (0: none)
    std::size_t fishCutAt = 0;           // the fish sound's own position where a catch cut it
    const auto residual = [&](std::size_t i) {
        return static_cast<std::int32_t>(out[i]) - std::clamp(model[i], -32768, 32767);
    };
    const auto place = [&](int sound, std::size_t at, std::size_t from, int sign) {
        const Samples& s = sounds[static_cast<std::size_t>(sound)];
        for (std::size_t k = from; k < s.size() && at + k - from < out.size(); ++k)
            model[at + k - from] += sign * s[k];
    };
    for (std::size_t i = 0; i + window < out.size();) {
        if (std::abs(residual(i)) <= kNoise) {
            ++i;
            continue;
        }
        Heard best{-1, i};
        int bestWorst = kNoise + 1;
        for (int sound = 0; sound < 3; ++sound) {
            const Samples& s = sounds[static_cast<std::size_t>(sound)];
            std::vector<std::size_t> froms{0};
            if (sound == 1 && fishCutAt > 0)
                froms.push_back(fishCutAt);
            for (const std::size_t from : froms) {
                std::size_t lead = from;
                while (lead < s.size() && std::abs(s[lead]) <= kNoise)
                    ++lead;
                lead -= from;
                if (from + window > s.size() || lead > i)
                    continue;
                for (int shift = -4; shift <= 4; ++shift) {
                    const long long at = static_cast<long long>(i - lead) + shift;
                    if (at < 0 || static_cast<std::size_t>(at) + window > out.size())
                        continue;
                    // What is heard must be what was placed plus this sound, clipped as the
                    // mixer clips, to a rounding.
                    // A catch stops the fish sound in the same block: without its rest.
                    const bool cutsFish = sound == 2 && endOf[1] > static_cast<std::size_t>(at);
                    const std::size_t fishBegin = cutsFish ? endOf[1] - sounds[1].size() : 0;
                    int worst = 0;
                    for (std::size_t k = 0; k < window && worst <= kNoise; ++k) {
                        const std::size_t t = static_cast<std::size_t>(at) + k;
                        const std::int32_t fishRest = cutsFish && t < endOf[1] ? sounds[1][t - fishBegin] : 0;
                        worst =
                            std::max(worst, std::abs(static_cast<std::int32_t>(out[t])
                                                     - std::clamp(model[t] - fishRest + s[from + k], -32768, 32767)));
                    }
                    if (worst <= kNoise && worst < bestWorst) {
                        bestWorst = worst;
                        best = {sound, static_cast<std::size_t>(at), from};
                    }
                }
            }
        }
        if (best.sound < 0) {
            // A gap the server filled with silence when the program's output came late (a
            // loaded machine): the same sounds go on after it, later by its length. Where the
            // sound was near silence itself around the gap, the difference shows only inside
            // it, and the silence heard is longer than the gap: the gap is the delay after
            // which what was placed goes on exactly.
            std::size_t start = i;
            while (start > 0 && i - start < kRate / 20 && std::abs(out[start - 1]) <= kNoise)
                --start;
            std::size_t silent = 0;
            while (start + silent < out.size() && std::abs(out[start + silent]) <= kNoise && silent < kRate / 10)
                ++silent;
            std::size_t gap = 0;
            if (start + silent > i && start + silent + window < out.size()) {
                for (std::size_t d = silent; d > 0 && gap == 0; --d) {
                    bool resumes = true;
                    for (std::size_t k = 0; k < window && resumes; ++k)
                        resumes = std::abs(static_cast<std::int32_t>(out[start + silent + k])
                                           - std::clamp(model[start + silent - d + k], -32768, 32767))
                                  <= kNoise;
                    if (resumes)
                        gap = d;
                }
            }
            if (gap > 0) {
                const std::size_t at = start + silent - gap;
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), gap, 0);
                model.resize(out.size());
                for (std::size_t& end : endOf)
                    if (end > at)
                        end += gap;
                dropouts.push_back({at, gap});
                i = start + silent;
                continue;
            }
            // Not a start: a sound that stops here (the start tune at a miss, a stop at a
            // catch) leaves what is heard below what was placed. The one whose rest, taken
            // away, explains what follows is cut here.
            int cut = -1;
            for (int sound = 0; sound < 3 && cut < 0; ++sound) {
                const std::size_t end = endOf[static_cast<std::size_t>(sound)];
                if (end <= i)
                    continue;
                const Samples& s = sounds[static_cast<std::size_t>(sound)];
                const std::size_t begin = end - s.size();  // where its whole file would have begun
                bool explains = true;
                for (std::size_t k = i; k < std::min(end, i + window) && explains; ++k)
                    explains =
                        std::abs(static_cast<std::int32_t>(out[k]) - std::clamp(model[k] - s[k - begin], -32768, 32767))
                        <= kNoise;
                if (explains)
                    cut = sound;
            }
            if (cut >= 0) {
                const std::size_t end = endOf[static_cast<std::size_t>(cut)];
                const Samples& s = sounds[static_cast<std::size_t>(cut)];
                const std::size_t begin = end - s.size();
                for (std::size_t k = i; k < end; ++k)
                    model[k] -= s[k - begin];
                endOf[static_cast<std::size_t>(cut)] = i;
                if (cut == 1)
                    fishCutAt = i - begin;
                continue;
            }
            heard.push_back(best);
            i += kRate / 100;
            continue;
        }
        if (best.sound == 2 && endOf[1] > best.at) {
            const Samples& fish = sounds[1];
            const std::size_t fishBegin = endOf[1] - fish.size();
            for (std::size_t k = best.at; k < endOf[1]; ++k)
                model[k] -= fish[k - fishBegin];
            fishCutAt = best.at - fishBegin;
            endOf[1] = best.at;
        } else if (best.sound == 1) {
            fishCutAt = 0;  // played on to its end, or whole: the next play is whole
        }
        place(best.sound, best.at, best.from, 1);
        endOf[static_cast<std::size_t>(best.sound)] =
            best.at + sounds[static_cast<std::size_t>(best.sound)].size() - best.from;
        heard.push_back(best);
        i = best.at;
    }
    return heard;
}

constexpr std::array kFisherman = {Element::Im_Man1, Element::Im_Man2, Element::Im_Man3};
constexpr std::array kHookCells = {Element::Im_Fish13, Element::Im_Fish24, Element::Im_Fish35};
constexpr std::array kBelowHookCells = {Element::Im_Fish12, Element::Im_Fish23, Element::Im_Fish34};
constexpr std::array kCaught = {Element::Im_Fish1Got, Element::Im_Fish2Got, Element::Im_Fish3Got};

int fishermanPlace(const Shot& s)
{
    int place = 0;
    for (int p = 1; p <= 3; ++p)
        if (lcdOf().lit(s, kFisherman[static_cast<std::size_t>(p - 1)]))
            place = place == 0 ? p : -1;
    return std::max(place, 0);
}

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
        const int man = fishermanPlace(s);
        int line = 0;
        for (const auto& cells : {kHookCells, kBelowHookCells})
            for (int lane = 3; lane >= 1; --lane)
                if (lcdOf().lit(s, cells[static_cast<std::size_t>(lane - 1)]))
                    line = lane;
        if (man != 0 && line != 0 && line != man) {
            Desktop::key(line < man ? QStringLiteral("Left") : QStringLiteral("Right"));
            screen.waitUntil([man](const Shot& moved) { return fishermanPlace(moved) != man; }, 300,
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
        std::printf("dropout of %.1f ms at %.1f ms\n", 1000.0 * static_cast<double>(d.length) / kRate,
                    recording.msAt(d.at));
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
