// The sound output on SDL's own drivers: files through to the device, the device closed while
// idle and reopened by the next play. The mix itself is MixerTest's; nothing here times it.
#include "services/SdlAudio.h"

#include "WaveBytes.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using quillfin::services::SdlAudio;
using namespace quillfin::services::test;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = SdlAudio::kRate;

std::size_t frames(int ms)
{
    return static_cast<std::size_t>(kRate * ms / 1000);
}

// Waits for what the audio thread does in its own time; the limit only ends a test that would
// otherwise wait for ever, so it is far beyond what a loaded machine needs (the whole test took
// up to 40 s at the lowest priority on two cores busy with four times their load).
bool eventually(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + 90s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Reads the disk driver's pipe at path until its writer closes it, counting the bytes into
// `bytes`: the listener a sound server would be. The open waits for the device to open its end.
void readPipe(const std::string& path, std::atomic<std::size_t>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes += static_cast<std::size_t>(n);
    if (fd >= 0)
        ::close(fd);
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

    // The disk driver writes every block the callback mixes to a file.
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
    const auto r = audio.openSound(0, file("exact.wav", wav16(std::vector<std::int16_t>(frames(200), 5))));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.lengthMs, 200);
}

// One run on a device that really plays, in real time: our sounds are heard together, the idle
// device closes, and the next play opens it again and plays from where it is asked to.
TEST_F(SdlAudioTest, OurSoundsPlayTogetherAndTheIdleDeviceClosesAndReopens)
{
    useDiskDriver();
    SdlAudio audio;
    const std::string dirPath = QUILLFIN_SOUND_DIR;
    ASSERT_TRUE(audio.openSound(0, dirPath + "/START.WAV").ok);
    ASSERT_TRUE(audio.openSound(1, dirPath + "/FISH.WAV").ok);
    ASSERT_TRUE(audio.openSound(2, dirPath + "/GOT.WAV").ok);
    EXPECT_FALSE(audio.suspended());
    audio.playSound(1, 0);
    audio.playSound(2, 0);
    // The close is the device thread's; once it is done, the driver's file is complete.
    ASSERT_TRUE(eventually([&] { return audio.suspendIfIdle() && !audio.deviceOpen(); }))
        << "the device never fell idle";
    EXPECT_TRUE(audio.suspended());
    EXPECT_EQ(audio.playsTakenUp(1), 1u);
    EXPECT_EQ(audio.playsTakenUp(2), 1u);

    const auto out = written();
    const auto loud = std::count_if(out.begin(), out.end(), [](std::int16_t s) { return std::abs(s) > 3000; });
    // The catch sound lasts about half a second; most of its samples are far from silence.
    EXPECT_GT(static_cast<std::size_t>(loud), frames(300));
    EXPECT_LT(static_cast<std::size_t>(loud), frames(700));

    // Played from a position (in ms), on the reopened device, which writes its file anew.
    std::vector<std::int16_t> halves(frames(100), 500);
    halves.resize(frames(200), 1500);
    ASSERT_TRUE(audio.openSound(0, file("halves.wav", wav16(halves))).ok);
    audio.playSound(0, 100);
    EXPECT_FALSE(audio.suspended());
    ASSERT_TRUE(eventually([&] { return audio.playsTakenUp(0) == 1 && audio.suspendIfIdle() && !audio.deviceOpen(); }))
        << "the reopened device never played";
    const auto again = written();
    EXPECT_EQ(std::count(again.begin(), again.end(), 500), 0);
    EXPECT_EQ(static_cast<std::size_t>(std::count(again.begin(), again.end(), 1500)), frames(100));
}

// A device that takes its time to open (a sound server's, say) does not hold up the caller: the
// disk driver writes into a pipe, whose opening waits until somebody reads it. A play on the
// closed device returns while the device cannot open at all, and is heard once it can.
TEST_F(SdlAudioTest, APlayReturnsWhileTheDeviceIsStillOpening)
{
    ASSERT_EQ(mkfifo(output.c_str(), 0600), 0);
    useDiskDriver();
    std::atomic<std::size_t> bytesRead{0};
    const auto reader = [&] { readPipe(output, bytesRead); };
    SdlAudio audio;
    std::thread first(reader);
    ASSERT_TRUE(audio.openSound(1, file("blip.wav", wav16(std::vector<std::int16_t>(frames(50), 1000)))).ok);
    ASSERT_TRUE(eventually([&] { return audio.suspendIfIdle() && !audio.deviceOpen(); }));
    first.join();  // the closed device ended the pipe

    // Nobody reads the pipe now: the device cannot open until somebody does.
    audio.playSound(1, 0);
    audio.stopSound(1);
    audio.playSound(1, 0);
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(audio.playsTakenUp(1), 0u);

    std::thread second(reader);
    EXPECT_TRUE(eventually([&] { return audio.playsTakenUp(1) == 1; })) << "the play was lost on the way";
    ASSERT_TRUE(eventually([&] { return audio.suspendIfIdle() && !audio.deviceOpen(); }));
    second.join();
    EXPECT_GT(bytesRead.load(), frames(50) * 2);
}

// A device whose opening never ends (a sound server that does not answer): the disk driver's
// pipe with nobody reading it. openSound gives up after its bound as "no device", and once
// somebody reads the pipe the device opens after all and the output goes on as ever.
TEST_F(SdlAudioTest, ADeviceThatDoesNotAnswerIsNoDeviceAfterTheBound)
{
    ASSERT_EQ(mkfifo(output.c_str(), 0600), 0);
    useDiskDriver();
    std::atomic<std::size_t> bytesRead{0};
    std::jthread reader;  // joined last, once the device has closed and so ended the pipe
    const auto read = [&] { readPipe(output, bytesRead); };
    {
        SdlAudio audio;
        const std::string sound = file("blip.wav", wav16(std::vector<std::int16_t>(frames(50), 1000)));
        auto opening = std::async(std::launch::async, [&] { return audio.openSound(1, sound); });
        const bool returned = opening.wait_for(SdlAudio::kOpenWait * 4) == std::future_status::ready;
        if (!returned)
            reader = std::jthread(read);  // so that a failing case ends rather than hangs
        const SdlAudio::SoundOpen r = opening.get();
        ASSERT_TRUE(returned) << "openSound waited for the device";
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.noDevice);
        EXPECT_EQ(r.error, "The audio device did not answer within 5 s");

        reader = std::jthread(read);
        EXPECT_TRUE(eventually([&] { return audio.deviceOpen(); })) << "the device did not open once it could";
        EXPECT_TRUE(audio.openSound(1, sound).ok);
        // The output goes on: its blocks reach the pipe (on a loaded machine the first may come
        // only after a while, and the device must not be closed before).
        EXPECT_TRUE(eventually([&] { return bytesRead.load() > 0; })) << "nothing came out of the opened device";
    }
    reader.join();
}

// At the program's end a device thread held by a sound server that does not answer is not
// waited for beyond the bound; once the server answers, the thread closes and ends.
TEST_F(SdlAudioTest, TheEndWaitsForADeviceThatDoesNotAnswerOnlyItsBound)
{
    ASSERT_EQ(mkfifo(output.c_str(), 0600), 0);
    useDiskDriver();
    std::atomic<std::size_t> bytesRead{0};
    std::jthread reader;
    const auto read = [&] { readPipe(output, bytesRead); };
    SdlAudio audio;
    const std::string sound = file("blip.wav", wav16(std::vector<std::int16_t>(frames(50), 1000)));
    // Once openSound has given up, the device thread is inside the open that does not answer.
    EXPECT_FALSE(audio.openSound(1, sound).ok);
    // An end that waited for the thread would never come back: only the reader below, started
    // after it, lets the open end.
    const bool ended = audio.finishWithin(std::chrono::milliseconds(300));
    reader = std::jthread(read);  // the server answers: the open ends, and so does the thread
    EXPECT_FALSE(ended) << "the device thread ended while its open could not";
    EXPECT_TRUE(audio.finishWithin(std::chrono::seconds(20))) << "the thread did not end once it could";
}

TEST_F(SdlAudioTest, UnplayableFilesFailWithTheirNameAndReason)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    const std::string full = wav16(std::vector<std::int16_t>(frames(100), 1000));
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
        {"a sound at 1 Hz", file("SLOW.WAV", wav(1, 1, 8, std::string(3000, '\x80'), 3000))},
        {"a folder", dir.path().toStdString()},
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
    const auto r = audio.openSound(0, file("fine.wav", wav16(std::vector<std::int16_t>(frames(100), 1000))));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("audio"), std::string::npos) << r.error;
    audio.playSound(0, 0);
    audio.stopSound(0);
}

// Muted, a machine without any audio device still loads and checks every sound.
TEST_F(SdlAudioTest, MutedChecksTheFilesButNeverOpensTheDevice)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio;
    audio.setMuted(true);
    const auto fine = audio.openSound(0, file("fine.wav", wav16(std::vector<std::int16_t>(frames(100), 1000))));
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
    ASSERT_TRUE(audio.openSound(1, file("blip.wav", wav16(std::vector<std::int16_t>(frames(50), 1000)))).ok);
    ASSERT_TRUE(audio.deviceOpen());
    audio.setMuted(true);
    EXPECT_TRUE(eventually([&] { return !audio.deviceOpen(); })) << "muting leaves the device open";
    audio.playSound(1, 0);
    audio.setMuted(false);
    EXPECT_FALSE(audio.deviceOpen()) << "unmuting alone opens nothing";
    EXPECT_EQ(audio.playsTakenUp(1), 0u) << "a muted play was heard";
    audio.playSound(1, 0);
    EXPECT_TRUE(eventually([&] { return audio.deviceOpen() && audio.playsTakenUp(1) == 1; }))
        << "the play after unmuting is not heard";
}

}  // namespace
