/*
 * Checks that WaveDecoder turns wave bytes into 16-bit mono samples at the asked rate, and that it
 * refuses other input with an error that names the file. The small put helpers append
 * little-endian fields and four-letter tags to a byte vector, and wave() lays out a whole file in
 * memory with them, so no sound files are needed on disk. Each test hands such bytes to the
 * decoder and compares the samples or the error text.
 */
#include "win/WaveDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using quillfin::win::WaveDecoder;

namespace {

void put16(std::vector<unsigned char>& b, unsigned v)
{
    b.push_back(static_cast<unsigned char>(v & 0xff));
    // The shift binds tighter than the mask, so 0x1234 goes out as 0x34, then 0x12.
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
    // A nonzero claimedData goes into the size fields in place of the real size, while the bytes
    // appended stay the same; that is how a truncated file is made.
    const std::uint32_t dataSize = claimedData ? claimedData : static_cast<std::uint32_t>(data.size());
    putTag(b, "RIFF");
    // The RIFF size counts what follows its own field: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    put32(b, 36 + dataSize);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second: 44100 Hz, 2 channels and 16 bits give 176400.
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
    // Each gap gets its midpoint, 500 between 0 and 1000; the last sample has no successor to
    // blend with, so it repeats.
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
    // By hand: (1000 + 3000) / 2 = 2000; (192 - 128) * 256 = 16384; the little-endian bytes 00 00
    // 40 are 0x400000, whose top 16 bits are 0x4000 = 16384.
    const Case cases[] = {
        {"stereo is averaged", 1, 2, 16, samples16({1000, 3000, -2000, 0}), {2000, -1000}},
        {"8-bit is centred on 128", 1, 1, 8, {128, 192, 0}, {0, 16384, -32768}},
        {"24-bit keeps its top bits", 1, 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xc0}, {16384, -16384}},
        {"float is scaled", 3, 1, 32, floatBytes, {16384}},
    };
    for (const Case& c : cases) {
        const auto d = WaveDecoder::decode(wave(c.tag, c.channels, 44100, c.bits, c.data), 44100, "x.wav");
        ASSERT_TRUE(d.ok) << c.what << ": " << d.error;
        EXPECT_EQ(d.samples, c.expected) << c.what;
    }
}

TEST(WaveDecoderTest, RefusesWhatItCannotPlayAndNamesTheFile)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // The second case claims 4000 data bytes but carries only 4.
    const Case cases[] = {
        {"compressed", wave(2, 1, 44100, 4, std::vector<unsigned char>(64, 0))},
        {"cut short", wave(1, 1, 44100, 16, samples16({1, 2}), 4000)},
        {"not a wave file", std::vector<unsigned char>(64, 'x')},
    };
    for (const Case& c : cases) {
        const auto d = WaveDecoder::decode(c.bytes, 44100, "SOUND/GOT.WAV");
        EXPECT_FALSE(d.ok) << c.what;
        EXPECT_NE(d.error.find("SOUND/GOT.WAV"), std::string::npos) << c.what << ": " << d.error;
    }
}

TEST(WaveDecoderTest, MissingFileIsRefused)
{
    const auto d = WaveDecoder::fromFile("no-such-folder/START.WAV", 44100);
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.error.find("START.WAV"), std::string::npos);
}
