// The program's sound output between sounds: its device is open only while something sounds
// (an open device wakes its thread for every block, even in silence), and a play after a
// silence opens it again and is heard.
#include "EventLoopWait.h"
#include "app/AppHost.h"
#include "services/WaveBytes.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace quillfin::app::testing {
namespace {

class AppHostSound : public ::testing::Test {
protected:
    static constexpr int kSoundMs = 400;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // SDL's silent driver needs no sound card; the store goes to a scratch folder.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const char* config = std::getenv("XDG_CONFIG_HOME");
        savedConfig = config ? std::make_unique<std::string>(config) : nullptr;
        setenv("XDG_CONFIG_HOME", dir.path().toStdString().c_str(), 1);
        host = std::make_unique<AppHost>();

        const std::uint32_t frames = services::SdlAudio::kRate * kSoundMs / 1000;
        std::string wave = services::test::waveHeader({.dataBytes = frames * 2});
        wave.append(frames * 2, '\x10');
        const std::string path = dir.filePath(QStringLiteral("FISH.WAV")).toStdString();
        std::ofstream(path, std::ios::binary) << wave;
        ASSERT_TRUE(host->openSound(game::Sound::Fish, path).ok);
        ASSERT_TRUE(host->startAudio());
    }
    void TearDown() override
    {
        host.reset();
        if (savedConfig)
            setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    bool deviceOpen() const { return host->audio().deviceOpen(); }
    std::uint64_t playsHeard() const { return host->audio().playsTakenUp(static_cast<int>(game::Sound::Fish)); }

    QTemporaryDir dir;
    std::unique_ptr<std::string> savedConfig;
    std::unique_ptr<AppHost> host;
};

TEST_F(AppHostSound, DeviceIsOpenWhileASoundPlaysAndClosedSoonAfterItEnds)
{
    if (!deviceOpen())
        GTEST_SKIP() << "no audio device to open here";
    EXPECT_TRUE(runEventsUntil([&] { return !deviceOpen(); }, AppHost::kHoldMs + 1000))
        << "closed only long after the last sound";

    QElapsedTimer sincePlay;
    sincePlay.start();
    host->playSound(game::Sound::Fish, 0);
    EXPECT_TRUE(runEventsUntil([&] { return deviceOpen(); }, 1000)) << "a play after a silence opens the device";
    EXPECT_TRUE(runEventsUntil([&] { return playsHeard() == 1; }, 1000)) << "the play never reached the device";
    // Well before the sound's end, it still sounds.
    EXPECT_FALSE(runEventsUntil([&] { return !deviceOpen(); }, kSoundMs / 2));
    ASSERT_TRUE(runEventsUntil([&] { return !deviceOpen(); }, kSoundMs + AppHost::kHoldMs + 1000));
    EXPECT_GE(sincePlay.elapsed(), kSoundMs) << "closed while the sound was still playing";

    // Over and over: each play after a silence is heard.
    for (int i = 2; i <= 4; ++i) {
        host->playSound(game::Sound::Fish, kSoundMs - 20);
        EXPECT_TRUE(runEventsUntil([&] { return playsHeard() == static_cast<std::uint64_t>(i); }, 1000));
        EXPECT_TRUE(runEventsUntil([&] { return !deviceOpen(); }, AppHost::kHoldMs + 1000));
    }
}

TEST_F(AppHostSound, APlayThatComesWhileTheLastSoundsKeepsTheDeviceOpenUntilItEnds)
{
    if (!deviceOpen())
        GTEST_SKIP() << "no audio device to open here";
    host->playSound(game::Sound::Fish, 0);
    ASSERT_TRUE(runEventsUntil([&] { return playsHeard() == 1; }, 1000));
    // Replaced near its end by a play from its start: the device stays for the new one.
    EXPECT_FALSE(runEventsUntil([&] { return !deviceOpen(); }, kSoundMs - 100));
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    host->playSound(game::Sound::Fish, 0);
    ASSERT_TRUE(runEventsUntil([&] { return !deviceOpen(); }, kSoundMs + AppHost::kHoldMs + 1000));
    EXPECT_GE(sinceSecond.elapsed(), kSoundMs) << "closed while the second play was still sounding";
}

}  // namespace
}  // namespace quillfin::app::testing
