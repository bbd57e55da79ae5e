#include "services/SdlAudio.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using quillfin::services::SdlAudio;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = SdlAudio::kRate;

void put(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A PCM wave file; dataBytes lets a header claim more sound than the file holds.
std::string wav(int rate, int channels, int bits, const std::string& data, std::uint32_t dataBytes)
{
    std::string out = "RIFF";
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    put(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    put(out, dataBytes, 4);
    return out + data;
}

// 16-bit mono at the device rate, so the device plays exactly these samples.
std::string wav16(const std::vector<std::int16_t>& samples)
{
    std::string data;
    for (std::int16_t s : samples)
        put(data, static_cast<std::uint16_t>(s), 2);
    return wav(kRate, 1, 16, data, static_cast<std::uint32_t>(data.size()));
}

std::vector<std::int16_t> level(std::int16_t value, int ms)
{
    return std::vector<std::int16_t>(static_cast<std::size_t>(kRate * ms / 1000), value);
}

std::size_t frames(int ms)
{
    return static_cast<std::size_t>(kRate * ms / 1000);
}

class SdlAudioTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string output = dir.filePath("out.raw").toStdString();

    std::string file(const std::string& name, const std::string& content) const
    {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // The disk driver writes every block the callback mixes to a file, in real time.
    void useDiskDriver() const
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }

    std::vector<std::int16_t> written() const
    {
        std::ifstream f(output, std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> out(raw.size() / 2);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::int16_t>(static_cast<unsigned char>(raw[2 * i])
                                               | (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
        return out;
    }
};

std::size_t countOf(const std::vector<std::int16_t>& v, std::int16_t value)
{
    return static_cast<std::size_t>(std::count(v.begin(), v.end(), value));
}

TEST_F(SdlAudioTest, OpensOurSoundsWithTheirLengths)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    const std::string dirPath = QUILLFIN_SOUND_DIR;
    const struct {
        int channel;
        const char* name;
        long long minMs, maxMs;
    } sounds[] = {{0, "START.WAV", 1000, 2000}, {1, "FISH.WAV", 40, 150}, {2, "GOT.WAV", 200, 700}};
    for (const auto& s : sounds) {
        const auto r = audio.openSound(s.channel, dirPath + "/" + s.name);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_GE(r.lengthMs, s.minMs) << s.name;
        EXPECT_LE(r.lengthMs, s.maxMs) << s.name;
    }
}

TEST_F(SdlAudioTest, OurSoundsAreAudibleTogether)
{
    useDiskDriver();
    {
        SdlAudio audio;
        const std::string dirPath = QUILLFIN_SOUND_DIR;
        ASSERT_TRUE(audio.openSound(0, dirPath + "/START.WAV").ok);
        ASSERT_TRUE(audio.openSound(1, dirPath + "/FISH.WAV").ok);
        ASSERT_TRUE(audio.openSound(2, dirPath + "/GOT.WAV").ok);
        audio.playSound(1, 0);
        audio.playSound(2, 0);
        std::this_thread::sleep_for(700ms);
    }
    const auto out = written();
    const auto loud = std::count_if(out.begin(), out.end(), [](std::int16_t s) { return std::abs(s) > 3000; });
    // The catch sound lasts about half a second; most of its samples are far from silence.
    EXPECT_GT(static_cast<std::size_t>(loud), frames(300));
    EXPECT_LT(static_cast<std::size_t>(loud), frames(700));
}

// Constant levels make the mix readable sample by sample: 1000 alone, 2000 alone, 3000 both.
TEST_F(SdlAudioTest, MixesChannelsSampleBySample)
{
    useDiskDriver();
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.openSound(1, file("a.wav", wav16(level(1000, 100)))).ok);
        ASSERT_TRUE(audio.openSound(2, file("b.wav", wav16(level(2000, 200)))).ok);
        audio.playSound(1, 0);
        audio.playSound(2, 0);
        std::this_thread::sleep_for(400ms);
    }
    const auto out = written();
    EXPECT_EQ(countOf(out, 0) + countOf(out, 1000) + countOf(out, 2000) + countOf(out, 3000), out.size());
    EXPECT_EQ(countOf(out, 1000) + countOf(out, 3000), frames(100));
    EXPECT_EQ(countOf(out, 2000) + countOf(out, 3000), frames(200));
    // The two plays may be taken up one block apart, never more.
    EXPECT_GE(countOf(out, 3000), frames(100) - SdlAudio::kBlockFrames);
}

TEST_F(SdlAudioTest, PlaysFromThePositionToTheEnd)
{
    useDiskDriver();
    {
        SdlAudio audio;
        std::vector<std::int16_t> twoHalves = level(500, 100);
        const auto second = level(1500, 100);
        twoHalves.insert(twoHalves.end(), second.begin(), second.end());
        const auto r = audio.openSound(0, file("halves.wav", wav16(twoHalves)));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.lengthMs, 200);
        audio.playSound(0, 100);
        std::this_thread::sleep_for(250ms);
    }
    const auto out = written();
    EXPECT_EQ(countOf(out, 500), 0u);
    EXPECT_EQ(countOf(out, 1500), frames(100));
}

TEST_F(SdlAudioTest, StopSilencesAtOnceAndLeavesOtherChannelsPlaying)
{
    useDiskDriver();
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.openSound(0, file("long.wav", wav16(level(700, 2000)))).ok);
        ASSERT_TRUE(audio.openSound(1, file("other.wav", wav16(level(40, 400)))).ok);
        audio.playSound(0, 0);
        audio.playSound(1, 0);
        std::this_thread::sleep_for(150ms);
        audio.stopSound(0);
        std::this_thread::sleep_for(350ms);
    }
    const auto out = written();
    const std::size_t both = countOf(out, 740);
    EXPECT_GT(both, 0u);
    EXPECT_LT(both, frames(600));  // far short of the sound's 2 s
    EXPECT_EQ(countOf(out, 700), 0u);  // the long sound never outlives the other one
    EXPECT_EQ(both + countOf(out, 40), frames(400));
    // Once stopped it stays silent: nothing of it after the first sample of the other alone.
    const auto firstAlone = std::find(out.begin(), out.end(), std::int16_t{40});
    ASSERT_NE(firstAlone, out.end());
    EXPECT_EQ(std::find(firstAlone, out.end(), std::int16_t{740}), out.end());
}

TEST_F(SdlAudioTest, SuspendsWhileIdleAndWakesOnTheNextPlay)
{
    useDiskDriver();
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.openSound(1, file("blip.wav", wav16(level(1000, 50)))).ok);
        audio.playSound(1, 0);
        EXPECT_FALSE(audio.suspendIfIdle()) << "a play on its way keeps the device";
        std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(audio.suspendIfIdle()) << "a sound still sounding keeps the device";
        std::this_thread::sleep_for(150ms);
        ASSERT_TRUE(audio.suspendIfIdle());
        EXPECT_TRUE(audio.suspended());
        audio.playSound(1, 0);
        EXPECT_FALSE(audio.suspended());
        std::this_thread::sleep_for(150ms);
        EXPECT_EQ(audio.playsTakenUp(1), 2u);
    }
    // The reopened device writes the file anew: it holds the second play, whole.
    EXPECT_EQ(countOf(written(), 1000), frames(50));
}

// Muted, a machine without any audio device still loads and checks every sound.
TEST_F(SdlAudioTest, MutedChecksTheFilesButNeverOpensTheDevice)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio;
    audio.setMuted(true);
    const auto fine = audio.openSound(0, file("fine.wav", wav16(level(1000, 100))));
    EXPECT_TRUE(fine.ok) << fine.error;
    EXPECT_EQ(fine.lengthMs, 100);
    const auto missing = audio.openSound(1, dir.filePath("missing.wav").toStdString());
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("missing.wav"), std::string::npos) << missing.error;
    EXPECT_FALSE(audio.openSound(2, file("text.wav", "not a wave file")).ok);
    audio.playSound(0, 0);
    audio.stopSound(0);
    EXPECT_FALSE(audio.deviceOpen());
    // Unmuted, the next play tries the device; there is none, and nothing fails loudly.
    audio.setMuted(false);
    audio.playSound(0, 0);
    EXPECT_FALSE(audio.deviceOpen());
}

TEST_F(SdlAudioTest, MuteClosesTheDeviceAndTheNextPlayAfterUnmuteOpensIt)
{
    useDiskDriver();
    SdlAudio audio;
    ASSERT_TRUE(audio.openSound(1, file("blip.wav", wav16(level(1000, 50)))).ok);
    ASSERT_TRUE(audio.deviceOpen());
    audio.setMuted(true);
    EXPECT_FALSE(audio.deviceOpen());
    audio.playSound(1, 0);
    EXPECT_FALSE(audio.deviceOpen()) << "a muted play opens nothing";
    audio.setMuted(false);
    EXPECT_FALSE(audio.deviceOpen()) << "unmuting alone opens nothing";
    audio.playSound(1, 0);
    EXPECT_TRUE(audio.deviceOpen());
}

TEST_F(SdlAudioTest, ConvertsOtherWaveFormatsToTheDevice)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    // 8-bit stereo at 22050 Hz, 100 ms of a mid-level square.
    std::string data;
    for (int i = 0; i < 2205; ++i)
        data += std::string(2, static_cast<char>(i / 20 % 2 ? 0xc0 : 0x40));
    const auto r = audio.openSound(2, file("stereo8.wav", wav(22050, 2, 8, data, 4410)));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NEAR(r.lengthMs, 100, 2);
}

TEST_F(SdlAudioTest, UnplayableFilesFailWithTheirNameAndReason)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    const std::string full = wav16(level(1000, 100));
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing file", dir.filePath("NONE.WAV").toStdString()},
        {"empty file", file("EMPTY.WAV", "")},
        {"text named .WAV", file("TEXT.WAV", "This is a note, not a sound.\n")},
        {"truncated wave", file("CUT.WAV", full.substr(0, full.size() / 2))},
        {"wave without sound", file("NOSOUND.WAV", wav(kRate, 1, 16, "", 0))},
        {"header only", file("HEAD.WAV", full.substr(0, 30))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = audio.openSound(1, c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
        audio.playSound(1, 0);
        audio.stopSound(1);
    }
    EXPECT_FALSE(audio.openSound(3, file("fine.wav", full)).ok);
    EXPECT_TRUE(audio.openSound(1, file("fine.wav", full)).ok);
}

TEST_F(SdlAudioTest, NoAudioDeviceIsAFailureToOpen)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio;
    const auto r = audio.openSound(0, file("fine.wav", wav16(level(1000, 100))));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("audio"), std::string::npos) << r.error;
    audio.playSound(0, 0);
    audio.stopSound(0);
}

}  // namespace
