#include "policy/WaveDecoder.h"

#include "policy/TempDir.h"
#include "policy/WaveCheckCases.h"
#include "store/Gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

using quillfin::policy::WaveDecoder;

namespace {

void put16(std::vector<unsigned char>& b, unsigned v)
{
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>(v >> 8 & 0xff));
}

void putTag(std::vector<unsigned char>& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(tag[i]));
}

void put32(std::vector<unsigned char>& b, std::uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// A wave file of the given format around the given sample bytes.
std::vector<unsigned char> wave(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits,
                                const std::vector<unsigned char>& data, std::uint32_t claimedData = 0)
{
    std::vector<unsigned char> b;
    const std::uint32_t dataSize = claimedData ? claimedData : static_cast<std::uint32_t>(data.size());
    putTag(b, "RIFF");
    put32(b, 36 + dataSize);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * bits / 8);
    put16(b, channels * bits / 8);
    put16(b, bits);
    putTag(b, "data");
    put32(b, dataSize);
    for (unsigned char c : data)
        b.push_back(c);
    return b;
}

std::vector<unsigned char> samples16(const std::vector<std::int16_t>& values)
{
    std::vector<unsigned char> b;
    for (std::int16_t v : values)
        put16(b, static_cast<std::uint16_t>(v));
    return b;
}

}  // namespace

TEST(WaveDecoderTest, SameRateMonoComesOutSampleForSample)
{
    const std::vector<std::int16_t> in{0, 1000, -1000, 32767, -32768};
    const auto d = WaveDecoder::decode(wave(1, 1, 44100, 16, samples16(in)), 44100, "x.wav");
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.samples, in);
}

TEST(WaveDecoderTest, HalfRateIsDoubledByInterpolation)
{
    const auto d = WaveDecoder::decode(wave(1, 1, 22050, 16, samples16({0, 1000, 2000})), 44100, "x.wav");
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.samples, (std::vector<std::int16_t>{0, 500, 1000, 1500, 2000, 2000}));
}

TEST(WaveDecoderTest, FormatsBecomeTheSameSixteenBitMono)
{
    struct Case {
        const char* what;
        unsigned tag, channels, bits;
        std::vector<unsigned char> data;
        std::vector<std::int16_t> expected;
    };
    float half = 0.5f;
    std::vector<unsigned char> floatBytes(4);
    std::memcpy(floatBytes.data(), &half, 4);
    const Case cases[] = {
        {"stereo is averaged", 1, 2, 16, samples16({1000, 3000, -2000, 0}), {2000, -1000}},
        {"8-bit is centred on 128", 1, 1, 8, {128, 192, 0}, {0, 16384, -32768}},
        {"24-bit keeps its top bits", 1, 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xc0}, {16384, -16384}},
        {"float is scaled", 3, 1, 32, floatBytes, {16384}},
        // G.711's own values: silence, the loudest either way, and the smallest steps.
        {"mu-law", 7, 1, 8, {0xff, 0x80, 0x00, 0xfe}, {0, 32124, -32124, 8}},
        {"A-law", 6, 1, 8, {0xd5, 0x55, 0xaa, 0x2a}, {8, -8, 32256, -32256}},
    };
    for (const Case& c : cases) {
        const auto d = WaveDecoder::decode(wave(c.tag, c.channels, 44100, c.bits, c.data), 44100, "x.wav");
        ASSERT_TRUE(d.ok) << c.what << ": " << d.error;
        EXPECT_EQ(d.samples, c.expected) << c.what;
    }
}

// A block of ADPCM that starts at a level and never moves from it: nibbles of 0 at the
// smallest step (IMA) or with the first predictor (Microsoft) keep the sample where it is.
TEST(WaveDecoderTest, AdpcmBlocksHoldTheirStartingLevel)
{
    std::vector<unsigned char> ima;
    put16(ima, 1000);
    ima.push_back(0);  // step index
    ima.push_back(0);
    ima.resize(ima.size() + 4 * 3, 0);  // three groups of 8 samples
    std::vector<unsigned char> ms;
    ms.push_back(0);  // predictor: the previous sample alone
    put16(ms, 16);    // step
    put16(ms, 1000);  // the sample before last and the last, as the block starts
    put16(ms, 1000);
    ms.resize(ms.size() + 12, 0);  // 24 samples
    struct Case {
        const char* what;
        unsigned tag;
        std::vector<unsigned char> block;
        std::size_t samples;
    };
    for (const Case& c : {Case{"IMA", 0x11, ima, 25}, Case{"Microsoft", 2, ms, 26}}) {
        std::vector<unsigned char> file = wave(c.tag, 1, 44100, 4, c.block);
        file[32] = static_cast<unsigned char>(c.block.size());  // the block size
        const auto d = WaveDecoder::decode(file, 44100, "x.wav");
        ASSERT_TRUE(d.ok) << c.what << ": " << d.error;
        EXPECT_EQ(d.samples, std::vector<std::int16_t>(c.samples, 1000)) << c.what;
    }
}

// Each large nibble triples a Microsoft ADPCM step: fourteen in a row take it past what an int
// holds. The step stays at its largest instead of wrapping, so the next nibble up swings the
// sound to full scale, as it does after any run of full swings down.
TEST(WaveDecoderTest, MicrosoftAdpcmStepPastIntStaysFullScale)
{
    std::vector<unsigned char> ms;
    ms.push_back(0);  // predictor: the previous sample alone
    put16(ms, 16);    // step
    put16(ms, 0);
    put16(ms, 0);
    ms.insert(ms.end(), 7, 0x88);  // fourteen nibbles of -8
    ms.push_back(0x70);            // then +7, and 0
    std::vector<unsigned char> file = wave(2, 1, 44100, 4, ms);
    file[32] = static_cast<unsigned char>(ms.size());  // the block size
    const auto d = WaveDecoder::decode(file, 44100, "x.wav");
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(d.samples.size(), 18u);
    EXPECT_EQ(d.samples[15], -32768);
    EXPECT_EQ(d.samples[16], 32767);
}

// The table every frontend's reading is held to: what the shared check takes plays here for as
// long as it lasts, and what it refuses is refused here for the same reason.
TEST(WaveDecoderTest, TakesAndRefusesWhatTheSharedCheckDoes)
{
    for (const quillfin::policy::test::Case& c : quillfin::policy::test::kCases) {
        SCOPED_TRACE(c.what);
        const auto d = WaveDecoder::decode(std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()), 8000, "x.wav");
        EXPECT_EQ(d.ok, c.ok) << d.error;
        if (c.ok) {
            // Compressed sound is only bounded by the check; the decoded length is the real one.
            EXPECT_LE(d.lengthMs, c.lengthMs);
            EXPECT_GE(d.lengthMs, c.lengthMs * 97 / 100);
            EXPECT_NEAR(static_cast<double>(d.samples.size()), d.lengthMs * 8.0, 8.0);
        } else {
            EXPECT_NE(d.error.find(c.reasonHas), std::string::npos) << d.error;
        }
    }
}

TEST(WaveDecoderTest, RefusesWhatItCannotPlayAndNamesTheFile)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"MPEG layer 3", wave(0x55, 1, 44100, 16, std::vector<unsigned char>(64, 0))},
        {"cut short", wave(1, 1, 44100, 16, samples16({1, 2}), 4000)},
        {"not a wave file", std::vector<unsigned char>(64, 'x')},
    };
    for (const Case& c : cases) {
        const auto d = WaveDecoder::decode(c.bytes, 44100, "SOUND/GOT.WAV");
        EXPECT_FALSE(d.ok) << c.what;
        EXPECT_NE(d.error.find("SOUND/GOT.WAV"), std::string::npos) << c.what << ": " << d.error;
    }
}

// The program's paths are UTF-8: a sound in a folder whose name is not ASCII is found.
TEST(WaveDecoderTest, FileUnderANonAsciiNameIsRead)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / fs::path(u8"quillfin-S\u00f6und-\u97f3");
    fs::create_directories(folder);
    const std::vector<unsigned char> bytes = wave(1, 1, 44100, 16, samples16({100, -100, 200}));
    std::ofstream(folder / "START.WAV", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::u8string name = (folder / "START.WAV").u8string();
    const auto d = WaveDecoder::fromFile(std::string(name.begin(), name.end()), 44100);
    std::error_code ec;
    fs::remove_all(folder, ec);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.samples, (std::vector<std::int16_t>{100, -100, 200}));
}

TEST(WaveDecoderTest, MissingFileIsRefused)
{
    const auto d = WaveDecoder::fromFile("no-such-folder/START.WAV", 44100);
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.error.find("START.WAV"), std::string::npos);
}

// A sound file on a share that does not answer: the decoder gives up after its bound with the
// reason and the file's name, as for a file it cannot read, and the held read may end later on
// its own. The read is held at a gate the test opens.
TEST(WaveDecoderTest, FileThatDoesNotAnswerFailsAfterTheBound)
{
    const quillfin::policy::TempDir folder;
    const std::string path = folder.file("FISH.WAV");
    const std::vector<unsigned char> bytes = wave(1, 1, 44100, 16, samples16({100, -100, 200}));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto gate = quillfin::testing::Gate::make();
    const WaveDecoder::Reader held = [gate](const std::string& p) {
        gate->pass();
        return WaveDecoder::readFile(p);
    };

    auto decoding = std::async(std::launch::async,
                               [&] { return WaveDecoder::fromFile(path, 44100, std::chrono::milliseconds(50), held); });
    const bool returned = decoding.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!returned)
        gate->open();  // so that a failing case ends rather than hangs
    const WaveDecoder::Decoded d = decoding.get();
    ASSERT_TRUE(returned) << "the decoder waited on the file";
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, "Cannot read sound file '" + path
                           + "': it did not answer within 50 ms (the file system does not answer)");

    // The same reader once the share answers: the file is read and decoded as ever.
    gate->open();
    const WaveDecoder::Decoded later = WaveDecoder::fromFile(path, 44100, std::chrono::seconds(30), held);
    ASSERT_TRUE(later.ok) << later.error;
    EXPECT_EQ(later.samples, (std::vector<std::int16_t>{100, -100, 200}));
}
