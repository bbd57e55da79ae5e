// The core's sound: each play lands on its own sample of the frame, the frames' samples add up
// to the output rate, and the player's own sounds replace ours after the program's checks.
#include "CoreDriver.h"

#include "game/Device.h"
#include "libretro/ArtPack.h"
#include "libretro/FrameAudio.h"
#include "libretro/RetroCore.h"
#include "policy/WaveDecoder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quillfin::libretro {
namespace {

// Low byte first, as RIFF stores its numbers: 0x1234 goes in as 34 12. Bits above the sixteenth
// are dropped.
void put16(std::vector<unsigned char>& v, unsigned x)
{
    v.push_back(static_cast<unsigned char>(x & 0xff));
    v.push_back(static_cast<unsigned char>(x >> 8 & 0xff));
}
// The low half goes first, so the four bytes come out little-endian too.
void put32(std::vector<unsigned char>& v, unsigned x)
{
    put16(v, x & 0xffff);
    put16(v, x >> 16);
}

// Builds a whole wave file in memory: the RIFF header, a 16-byte fmt chunk and one data chunk. A
// blockAlign of 0 means "work it out from the sample size".
std::vector<unsigned char> wave(unsigned tag, unsigned channels, unsigned rate, unsigned bits,
                                const std::vector<unsigned char>& data, unsigned blockAlign = 0)
{
    // This works only for whole-byte samples. Mono at 4 bits gives 1 * 4 / 8 = 0, so the ADPCM
    // tests pass their block size themselves.
    if (blockAlign == 0)
        blockAlign = channels * bits / 8;
    std::vector<unsigned char> v{'R', 'I', 'F', 'F'};
    // The RIFF size counts all that follows it: "WAVE" (4), the fmt chunk's header and body (8 +
    // 16), the data chunk's header (8) and the data. 960 bytes of data give 996.
    put32(v, static_cast<unsigned>(4 + 8 + 16 + 8 + data.size()));
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(v, 16);
    put16(v, tag);
    put16(v, channels);
    put32(v, rate);
    put32(v, rate * channels * bits / 8);
    put16(v, blockAlign);
    put16(v, bits);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    put32(v, static_cast<unsigned>(data.size()));
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

TEST(CoreSound, EachEncodingDecodesToItsValue)
{
    struct Case {
        const char* what;
        unsigned tag, bits;
        std::vector<unsigned char> data;
        int expected;
    };
    // The expected values follow from each format. 8-bit PCM is unsigned around 128: (0xc0 - 128)
    // * 256 = 16384. 24-bit keeps its top 16 bits: 0x400000 becomes 0x4000. The float is 0.5,
    // times 32768. A-law bytes are XORed with 0x55: 0x2a becomes 0x7f, negative, segment 7,
    // mantissa 15, so -((15 * 16 + 8 + 256) << 6) = -32256. Mu-law bytes are inverted: 0x80
    // becomes 0x7f, so ((15 * 8 + 132) << 7) - 132 = 32124.
    const Case cases[] = {
        {"8-bit PCM", 1, 8, {0xc0}, 16384},
        {"16-bit PCM", 1, 16, {0x00, 0xc0}, -16384},
        {"24-bit PCM", 1, 24, {0x00, 0x00, 0x40}, 16384},
        {"32-bit float", 3, 32, {0x00, 0x00, 0x00, 0x3f}, 16384},
        {"A-law, smallest positive", 6, 8, {0xd5}, 8},
        {"A-law, largest negative", 6, 8, {0x2a}, -32256},
        {"mu-law, largest positive", 7, 8, {0x80}, 32124},
        {"mu-law, zero", 7, 8, {0xff}, 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> data;
        // 480 equal samples at 48000 Hz last 10 ms, the length checked below.
        for (int i = 0; i < 480; ++i)
            data.insert(data.end(), c.data.begin(), c.data.end());
        const policy::WaveDecoder::Decoded d =
            policy::WaveDecoder::decode(wave(c.tag, 1, 48000, c.bits, data), 48000, c.what);
        ASSERT_TRUE(d.ok) << c.what << ": " << d.error;
        ASSERT_EQ(d.samples.size(), 480u) << c.what;
        EXPECT_EQ(d.samples[100], c.expected) << c.what;
        EXPECT_EQ(d.lengthMs, 10) << c.what;
    }
    // Two channels are averaged, and 24 kHz becomes twice as many samples.
    const policy::WaveDecoder::Decoded stereo = policy::WaveDecoder::decode(
        wave(1, 2, 24000, 16, std::vector<unsigned char>(24000 * 4 / 10, 0x10)), 48000, "stereo");
    ASSERT_TRUE(stereo.ok);
    // The 9600 bytes are 2400 frames of 4 bytes, a tenth of a second; at 48 kHz that is 4800
    // samples.
    EXPECT_EQ(stereo.samples.size(), 4800u);
    // Both channels hold 0x1010 throughout, so neither averaging nor resampling may move the
    // value.
    EXPECT_EQ(stereo.samples[1000], 0x1010);
    EXPECT_FALSE(policy::WaveDecoder::decode(std::vector<unsigned char>(64, 'x'), 48000, "noise").ok);
}

TEST(CoreSound, AdpcmBlocksDecodeFromTheirHeaders)
{
    // IMA: two blocks of 36 bytes, each a first sample of 1000 at step index 0 and codes of 0
    // (a step of 7 moves nothing): 65 samples of 1000 a block.
    std::vector<unsigned char> ima;
    for (int block = 0; block < 2; ++block) {
        ima.insert(ima.end(), {0xe8, 0x03, 0, 0});
        // 32 bytes hold 64 four-bit codes; with the header's own sample that makes 65 a block, 130
        // in all.
        ima.insert(ima.end(), 32, 0);
    }
    const policy::WaveDecoder::Decoded i =
        policy::WaveDecoder::decode(wave(0x11, 1, 48000, 4, ima, 36), 48000, "ima.wav");
    ASSERT_TRUE(i.ok) << i.error;
    ASSERT_EQ(i.samples.size(), 130u);
    EXPECT_EQ(i.samples.front(), 1000);
    EXPECT_EQ(i.samples.back(), 1000);
    // A code of 7 adds all of the step's parts: 0 + (7 >> 2) + (7 >> 1) + 7 = 11.
    ima[4] = 0x07;
    const policy::WaveDecoder::Decoded rising =
        policy::WaveDecoder::decode(wave(0x11, 1, 48000, 4, ima, 36), 48000, "ima.wav");
    ASSERT_TRUE(rising.ok);
    // Sample 0 comes from the header. IMA takes a byte's low half first, so the 7 in 0x07 shapes
    // sample 1.
    EXPECT_EQ(rising.samples[1], 1011);

    // Microsoft: a block of predictor 0 (256, 0), delta 16, both first samples 500, codes 0.
    std::vector<unsigned char> ms{0, 0x10, 0, 0xf4, 0x01, 0xf4, 0x01};
    // The header takes 7 bytes, and 25 more fill the block of 32. They hold 50 codes, which with
    // the header's two samples make 52.
    ms.insert(ms.end(), 25, 0);
    const policy::WaveDecoder::Decoded m =
        policy::WaveDecoder::decode(wave(0x02, 1, 48000, 4, ms, 32), 48000, "ms.wav");
    ASSERT_TRUE(m.ok) << m.error;
    ASSERT_EQ(m.samples.size(), 52u);
    EXPECT_EQ(m.samples.front(), 500);
    EXPECT_EQ(m.samples.back(), 500);
    // A code of 1 adds one delta: 500 + 16.
    ms[7] = 0x10;
    const policy::WaveDecoder::Decoded up =
        policy::WaveDecoder::decode(wave(0x02, 1, 48000, 4, ms, 32), 48000, "ms.wav");
    ASSERT_TRUE(up.ok);
    // Microsoft's format takes the high half first, so 0x10 gives its code of 1 to sample 2, the
    // first after the header's two. Predictor 0 repeats the previous sample, 500, before the delta
    // is added.
    EXPECT_EQ(up.samples[2], 516);
}

TEST(CoreSound, TheStartTuneBeginsOnTheFirstSampleOfThePressesFrame)
{
    const ArtPack::Item* start = ArtPack::embedded().find("START.WAV");
    ASSERT_NE(start, nullptr);
    // Decoded at the core's own output rate, so the tune can be compared with the frames sample by
    // sample.
    const policy::WaveDecoder::Decoded tune = policy::WaveDecoder::decode(
        std::vector<unsigned char>(start->bytes.begin(), start->bytes.end()), FrameAudio::kRate, "START");
    ASSERT_TRUE(tune.ok);

    RetroCore core;
    core.startTimeAt(testing::msOfDay(10, 0));
    std::size_t total = 0;
    for (int f = 0; f < 5; ++f) {
        core.runFrame({});
        total += core.samples().size();
        for (const std::int16_t s : core.samples())
            ASSERT_EQ(s, 0) << "silence before the press";
    }
    RetroCore::Input left;
    left.left = true;
    std::vector<std::int16_t> heard;
    // Frames 5 to 59 with LEFT held; with the five silent ones they make the 60 frames whose
    // samples are totalled.
    for (int f = 5; f < 60; ++f) {
        core.runFrame(left);
        total += core.samples().size();
        heard.insert(heard.end(), core.samples().begin(), core.samples().end());
    }
    // A second of frames is a second of samples, and each frame has its own share of them.
    EXPECT_EQ(total, static_cast<std::size_t>(FrameAudio::kRate));
    // Keeps the comparison below, which reads the tune up to sample 5999, inside its samples.
    ASSERT_GE(tune.samples.size(), 8000u);
    // Until the fisherman shows (no other sound plays yet), the frames carry the tune itself.
    for (std::size_t i = 0; i < 6000; ++i)
        ASSERT_EQ(heard[i], tune.samples[i]) << "sample " << i << " after the press";
}

TEST(CoreSound, APlayersOwnSoundsReplaceOursAndABadOneEndsTheStart)
{
    namespace fs = std::filesystem;
    // The process number keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("quillfin-libretro-sounds-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a core reads it.
    auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    std::vector<unsigned char> loud;
    for (int i = 0; i < 48000; ++i)
        loud.insert(loud.end(), {0xe8, 0x03});  // 1000
    write("START.WAV", wave(1, 1, 48000, 16, loud));
    {
        RetroCore core;
        core.setSoundFolder(folder.string());
        std::string said;
        core.onMessage([&](const std::string& m) { said = m; });
        // The folder and the message handler are set before this first frame, because the sound
        // files are checked in it, as the bad file below shows.
        core.runFrame({});
        RetroCore::Input left;
        left.left = true;
        core.runFrame(left);
        ASSERT_FALSE(core.samples().empty());
        // The file holds nothing but 1000, so the first and last samples show that it sounds from
        // the start of the press's frame to its end.
        EXPECT_EQ(core.samples().front(), 1000);
        EXPECT_EQ(core.samples().back(), 1000);
        // The folder holds START.WAV alone: sounds the player leaves out are no error.
        EXPECT_EQ(said, "");
    }
    // A hundred bytes with no RIFF header. The good START.WAV stays beside it, so the message has
    // to name the right file.
    write("FISH.WAV", std::vector<unsigned char>(100, 'x'));
    {
        RetroCore core;
        core.setSoundFolder(folder.string());
        std::string said;
        bool quit = false;
        core.onMessage([&](const std::string& m) { said = m; });
        core.onQuit([&] { quit = true; });
        core.runFrame({});
        // No button was pressed: a bad file ends the start itself, not the first play of that
        // sound.
        EXPECT_TRUE(quit);
        EXPECT_NE(said.find(game::Device::kSoundFailure), std::string::npos) << said;
        EXPECT_NE(said.find("FISH.WAV"), std::string::npos) << said;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace quillfin::libretro
