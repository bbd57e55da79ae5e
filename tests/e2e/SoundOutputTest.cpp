// What the program plays, as the sound device receives it: SDL's disk driver writes the mixed
// samples (16-bit signed mono at 44100 Hz, the device format) to a file, which is compared with
// the program's own sound files.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace quillfin::e2e {
namespace {

constexpr int kDeviceRate = 44100;
constexpr int kWindow = kDeviceRate / 100;  // 10 ms
constexpr int kSilence = 64;                // a sample this small is no sound

using Samples = std::vector<std::int16_t>;

std::uint32_t le(const QByteArray& d, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(d[at + i]);
    return v;
}

// A 16-bit mono PCM wave file, upsampled to the device rate (linear in between its own
// samples). Our sound files are written at a whole fraction of the device rate.
Samples deviceSamples(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const QByteArray d = f.readAll();
    int rate = 0;
    qsizetype at = 12;
    Samples own;
    while (at + 8 <= d.size()) {
        const QByteArray id = d.mid(at, 4);
        const auto size = static_cast<qsizetype>(le(d, at + 4, 4));
        if (id == "fmt ") {
            if (le(d, at + 8, 2) != 1 || le(d, at + 10, 2) != 1 || le(d, at + 22, 2) != 16)
                throw std::runtime_error("not 16-bit mono PCM: " + path.toStdString());
            rate = static_cast<int>(le(d, at + 12, 4));
        } else if (id == "data") {
            const qsizetype n = std::min(size, d.size() - at - 8) / 2;
            own.resize(static_cast<std::size_t>(n));
            std::memcpy(own.data(), d.constData() + at + 8, static_cast<std::size_t>(n) * 2);
        }
        at += 8 + size + (size & 1);
    }
    if (rate <= 0 || kDeviceRate % rate != 0 || own.empty())
        throw std::runtime_error("unexpected wave layout: " + path.toStdString());
    const int factor = kDeviceRate / rate;
    Samples up;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const int next = i + 1 < own.size() ? own[i + 1] : own[i];
        for (int k = 0; k < factor; ++k)
            up.push_back(static_cast<std::int16_t>(own[i] + (next - own[i]) * k / factor));
    }
    return up;
}

Samples readRaw(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = f.readAll();
    Samples s(static_cast<std::size_t>(d.size() / 2));
    std::memcpy(s.data(), d.constData(), s.size() * 2);
    return s;
}

// What the device has taken so far, over every time it was opened. The program closes the
// device once its sounds are over, and the disk driver starts its file afresh at each opening,
// so the file is read often and each opening's samples are kept, with 100 ms of silence where
// the device was closed.
class DeviceCapture {
public:
    explicit DeviceCapture(QString path) : path_(std::move(path)) {}

    const Samples& poll()
    {
        const Samples now = readRaw(path_);
        if (now.size() < current_.size()) {
            kept_.insert(kept_.end(), current_.begin(), current_.end());
            kept_.insert(kept_.end(), static_cast<std::size_t>(kDeviceRate / 10), 0);
        }
        current_ = now;
        all_ = kept_;
        all_.insert(all_.end(), current_.begin(), current_.end());
        return all_;
    }

    // Polls every 10 ms for ms milliseconds.
    const Samples& pollFor(int ms)
    {
        for (int waited = 0; waited < ms; waited += 10) {
            QThread::msleep(10);
            poll();
        }
        return poll();
    }

private:
    QString path_;
    Samples kept_;
    Samples current_;
    Samples all_;
};

std::size_t firstSound(const Samples& s, std::size_t from = 0)
{
    for (std::size_t i = from; i < s.size(); ++i)
        if (std::abs(s[i]) > kSilence)
            return i;
    return s.size();
}

// Pearson correlation of the output from start with the whole of the expected sound.
double correlation(const Samples& out, std::size_t start, const Samples& expected)
{
    if (start + expected.size() > out.size())
        return 0.0;
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double a = out[start + i];
        const double b = expected[i];
        sa += a;
        sb += b;
        saa += a * a;
        sbb += b * b;
        sab += a * b;
    }
    const double n = static_cast<double>(expected.size());
    const double den = std::sqrt((saa - sa * sa / n) * (sbb - sb * sb / n));
    return den > 0 ? (sab - sa * sb / n) / den : 0.0;
}

// The best match of expected in out near where a sound begins (the resampler may shift it by a
// few samples either way).
double bestMatch(const Samples& out, std::size_t onset, const Samples& expected)
{
    const std::size_t lead = firstSound(expected);
    double best = 0.0;
    for (int shift = -12; shift <= 12; ++shift) {
        const long long start = static_cast<long long>(onset) - static_cast<long long>(lead) + shift;
        if (start >= 0)
            best = std::max(best, correlation(out, static_cast<std::size_t>(start), expected));
    }
    return best;
}

struct Burst {
    std::size_t start;
    std::size_t length;
};

// Stretches of sound separated by at least 30 ms of silence, from sample from on.
std::vector<Burst> bursts(const Samples& s, std::size_t from)
{
    std::vector<Burst> found;
    bool inBurst = false;
    std::size_t begin = 0;
    std::size_t lastLoud = 0;
    for (std::size_t w = from; w + kWindow <= s.size(); w += kWindow) {
        bool loud = false;
        for (std::size_t i = w; i < w + kWindow && !loud; ++i)
            loud = std::abs(s[i]) > kSilence;
        if (loud) {
            if (!inBurst)
                begin = firstSound(s, w);
            inBurst = true;
            lastLoud = w + kWindow;
        } else if (inBurst && w >= lastLoud + 3 * kWindow) {
            found.push_back({begin, lastLoud - begin});
            inBurst = false;
        }
    }
    return found;
}

double ms(std::size_t samples)
{
    return 1000.0 * static_cast<double>(samples) / kDeviceRate;
}

TEST(SoundOutput, AGameStartsWithTheStartTuneAndFishBlipsFollow)
{
    QTemporaryDir config;
    QTemporaryDir out;
    ASSERT_TRUE(config.isValid() && out.isValid());
    const QString rawFile = out.filePath(QStringLiteral("device.raw"));
    const Samples tune = deviceSamples(QDir(runDir()).filePath(QStringLiteral("SOUND/START.WAV")));
    const Samples fish = deviceSamples(QDir(runDir()).filePath(QStringLiteral("SOUND/FISH.WAV")));

    DeviceSession session({runDir(), config.path(), QStringLiteral("disk"), rawFile, {}});
    session.start();
    session.play();
    // Half a second before the game: nothing may sound yet. The device is closed while nothing
    // sounds, so it may have taken no samples at all; whatever it took is silence.
    DeviceCapture capture(rawFile);
    const Samples before = capture.pollFor(500);
    EXPECT_EQ(firstSound(before), before.size()) << "sound before a game was started";
    Desktop::key(QStringLiteral("Left"));

    // The game plays itself: fish swim up and bite or get away, each with its blips.
    Samples s;
    std::size_t onset = 0;
    std::vector<Burst> blips;
    const qint64 giveUp = session.screen().nowMs() + 25000;
    while (session.screen().nowMs() < giveUp) {
        s = capture.pollFor(500);
        onset = firstSound(s);
        if (onset + tune.size() >= s.size())
            continue;
        blips.clear();
        for (const Burst& b : bursts(s, onset + tune.size()))
            if (std::abs(ms(b.length) - ms(fish.size())) <= 25.0)
                blips.push_back(b);
        if (blips.size() >= 2)
            break;
    }
    session.process().stop();

    ASSERT_LT(onset, s.size()) << "the device received no sound at all (" << s.size() << " samples)";
    EXPECT_GE(onset, before.size()) << "sound before the game was started";
    EXPECT_GE(bestMatch(s, onset, tune), 0.9) << "the first sound is not the start tune (at " << ms(onset) << " ms)";
    ASSERT_GE(blips.size(), 2u) << "no fish blips of " << ms(fish.size()) << " ms after the start tune";
    for (const Burst& b : blips)
        EXPECT_GE(bestMatch(s, b.start, fish), 0.9)
            << "a blip of " << ms(b.length) << " ms at " << ms(b.start) << " ms is not the fish sound";
}

}  // namespace
}  // namespace quillfin::e2e
