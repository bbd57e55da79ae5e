// The start-up check decodes nothing; it must accept exactly the files the sound output plays,
// with the same length. Each case goes through both and the answers are compared.
#include "services/WaveFile.h"
#include "policy/WaveCheck.h"
#include "services/SdlAudio.h"
#include "store/Gate.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <string>

namespace quillfin::services {
namespace {

using policy::WaveCheck;

// Appends the low bytes of v, least significant first, as RIFF stores numbers: put(out, 44100, 4)
// adds 44 AC 00 00. Callers ask for 2 or 4 bytes; beyond 4 the shift would leave the 32-bit value.
void put(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string chunk(const std::string& id, const std::string& body)
{
    std::string out = id;
    // The size counts the body alone, not the padding byte: "odd" is announced as 3 bytes though
    // its chunk takes 12, so that the next chunk starts at an even offset.
    put(out, static_cast<std::uint32_t>(body.size()), 4);
    out += body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

std::string fmt(int tag, int channels, int rate, int bits)
{
    std::string f;
    put(f, static_cast<std::uint32_t>(tag), 2);
    put(f, static_cast<std::uint32_t>(channels), 2);
    put(f, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, followed by bytes per frame: 44100 Hz, mono, 16 bits give 88200 and 2.
    put(f, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    put(f, static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(f, static_cast<std::uint32_t>(bits), 2);
    return chunk("fmt ", f);
}

std::string riff(const std::string& chunks)
{
    std::string out = "RIFF";
    // Counts "WAVE" and the chunks but not the eight bytes up to the end of this field, so a file
    // of 844 bytes says 836.
    put(out, static_cast<std::uint32_t>(4 + chunks.size()), 4);
    return out + "WAVE" + chunks;
}

std::string samples(std::size_t bytes)
{
    return std::string(bytes, '\x10');
}

struct Case {
    const char* name;
    std::function<std::string()> content;  // null: no file at all
    long long lengthMs;                    // expected when playable, -1 when refused
};

// Lengths are bytes / frame size / rate: 8820 bytes of 16-bit mono are 4410 frames, which last 100
// ms at 44100 Hz and 200 ms at 22050 Hz. PartialLastBlock has 11025 bytes, which leaves half a
// 2-byte sample at the end. CutInTheHeader stops ten bytes into the body of the format chunk.
const Case kCases[] = {
    {"Pcm16Mono44100", [] { return riff(fmt(1, 1, 44100, 16) + chunk("data", samples(44100 * 2 / 10))); }, 100},
    {"Pcm16Mono22050", [] { return riff(fmt(1, 1, 22050, 16) + chunk("data", samples(22050 * 2 / 5))); }, 200},
    {"Pcm8Stereo11025", [] { return riff(fmt(1, 2, 11025, 8) + chunk("data", samples(11025 * 2 / 5))); }, 200},
    {"PartialLastBlock", [] { return riff(fmt(1, 1, 22050, 16) + chunk("data", samples(22050 * 2 / 4))); }, -1},
    {"Float32Mono48000", [] { return riff(fmt(3, 1, 48000, 32) + chunk("data", std::string(48000 * 4 / 20, '\0'))); },
     50},
    {"OtherChunksAndPadding",
     [] { return riff(fmt(1, 1, 44100, 16) + chunk("LIST", "odd") + chunk("data", samples(44100 * 2 / 5))); }, 200},
    {"Missing", nullptr, -1},
    {"Empty", [] { return std::string(); }, -1},
    {"Text", [] { return std::string("These are the sounds of the fish.\n"); }, -1},
    {"CutInTheHeader", [] { return riff(fmt(1, 1, 44100, 16) + chunk("data", samples(800))).substr(0, 30); }, -1},
    {"HeaderWithoutSamples",
     [] {
         const std::string whole = riff(fmt(1, 1, 44100, 16) + chunk("data", samples(800)));
         // Leaves the 44 bytes of header, whose data chunk still claims 800.
         return whole.substr(0, whole.size() - 800);
     },
     -1},
    {"SamplesCutShort",
     [] {
         const std::string whole = riff(fmt(1, 1, 44100, 16) + chunk("data", samples(8000)));
         return whole.substr(0, whole.size() - 4000);
     },
     -1},
    {"NoSamplesAtAll", [] { return riff(fmt(1, 1, 44100, 16) + chunk("data", "")); }, -1},
    {"SamplesBeforeTheFormat", [] { return riff(chunk("data", samples(800)) + fmt(1, 1, 44100, 16)); }, -1},
};

class WaveFileAgreesWithTheSoundOutput : public ::testing::TestWithParam<Case> {};

TEST_P(WaveFileAgreesWithTheSoundOutput, OnWhetherAndHowLong)
{
    const Case& c = GetParam();
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("sound.wav")).toStdString();
    // A null content leaves the path without a file, while Empty makes one of zero bytes. The
    // temporary stream closes at the end of the statement, so the content is written out before
    // either reader opens it.
    if (c.content)
        std::ofstream(path, std::ios::binary) << c.content();

    const WaveFile::Info checked = WaveFile::inspect(path);
    // SDL chooses its driver when audio is initialised, so this must come before the output is
    // used; the dummy driver needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio output;
    output.setMuted(true);  // decode only
    const SdlAudio::SoundOpen decoded = output.openSound(0, path);

    EXPECT_EQ(checked.ok, c.lengthMs >= 0) << checked.error;
    // The table fixes the check's answer and this ties the output to the check, so a disagreement
    // prints both reasons.
    EXPECT_EQ(decoded.ok, checked.ok) << "the output says: " << decoded.error << "; the check says: " << checked.error;
    if (checked.ok) {
        EXPECT_EQ(checked.lengthMs, c.lengthMs);
        EXPECT_NEAR(static_cast<double>(decoded.lengthMs), static_cast<double>(checked.lengthMs), 1.0);
    } else {
        EXPECT_NE(checked.error.find(path), std::string::npos) << "the message names the file: " << checked.error;
    }
}

// GoogleTest wants test names that are unique and free of spaces and punctuation, so a new Case
// needs such a name too.
INSTANTIATE_TEST_SUITE_P(Files, WaveFileAgreesWithTheSoundOutput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What is not a regular file would block the open or the read, or never end; what is larger
// than a sound file may be is not read at all. Each is refused at once, with the file named.
TEST(WaveFile, RefusesWithoutWaitingWhatIsNoSoundFile)
{
    QTemporaryDir dir;
    const std::string fifo = dir.filePath(QStringLiteral("fifo.wav")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.filePath(QStringLiteral("big.wav")).toStdString();
    {
        std::ofstream out(big, std::ios::binary);
        out << riff(fmt(1, 1, 44100, 16) + chunk("data", samples(44100 * 2 / 10)));
        // The file begins with a complete, playable wave, so only its size can get it refused: the
        // zeros alone reach the limit and the 8864 bytes before them pass it.
        out << std::string(WaveCheck::kMaxFileBytes, '\0');
    }
    const struct {
        const char* what;
        std::string path;
        const char* reasonHas;
    } cases[] = {
        {"a FIFO", fifo, "not a regular file"},
        {"a folder", dir.path().toStdString(), "not a regular file"},
        {"a device", "/dev/zero", "not a regular file"},
        {"too large", big, "more than a sound file may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveFile::Info info = WaveFile::inspect(c.path);
        EXPECT_FALSE(info.ok);
        EXPECT_NE(info.error.find(c.path), std::string::npos) << info.error;
        EXPECT_NE(info.error.find(c.reasonHas), std::string::npos) << info.error;
    }
}

// A sound file on a mount that does not answer: the read gives up after its bound, names the
// file and says it did not answer, as a file that cannot be read; the read held at the gate
// ends on its own once let go, and the same reader then reads the file whole.
TEST(WaveFile, ReadThatDoesNotAnswerFailsAfterTheBound)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("FISH.WAV")).toStdString();
    const std::string content = riff(fmt(1, 1, 44100, 16) + chunk("data", samples(800)));
    std::ofstream(path, std::ios::binary) << content;
    const auto gate = testing::Gate::make();
    const WaveFile::Reader held = [gate](const std::string& p) {
        gate->pass();
        return WaveFile::readNow(p);
    };

    auto reading =
        std::async(std::launch::async, [&] { return WaveFile::read(path, std::chrono::milliseconds(50), held); });
    const bool returned = reading.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!returned)
        gate->open();  // so that a failing case ends rather than hangs
    const WaveFile::Bytes r = reading.get();
    ASSERT_TRUE(returned) << "the read waited on the file";
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Cannot read sound file '" + path
                           + "': it did not answer within 50 ms (the file system does not answer)");

    gate->open();
    const WaveFile::Bytes later = WaveFile::read(path, std::chrono::seconds(30), held);
    ASSERT_TRUE(later.ok) << later.error;
    EXPECT_EQ(std::string(later.bytes.begin(), later.bytes.end()), content);
}

TEST(WaveFile, OurOwnSoundsPass)
{
    for (const char* name : {"START.WAV", "FISH.WAV", "GOT.WAV"}) {
        const WaveFile::Info info = WaveFile::inspect(std::string(QUILLFIN_SOUND_DIR) + "/" + name);
        EXPECT_TRUE(info.ok) << info.error;
        EXPECT_GT(info.lengthMs, 0) << name;
    }
}

}  // namespace
}  // namespace quillfin::services
