// Sound files as a hostile tester leaves them: each is refused at once, with its name and the
// reason, without reading what it need not read; plain wave files in other formats are converted.
#include "services/WaveLoader.h"

#include "WaveBytes.h"
#include "policy/WaveCheck.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using quillfin::policy::WaveCheck;
using quillfin::services::WaveLoader;
using namespace quillfin::services::test;

namespace {

// Passed to the loader as the output rate, so expected lengths are counted at it: 100 ms is 4410
// samples.
constexpr int kRate = 44100;

// The peak resident size of the whole process, in kilobytes on Linux. It never falls, so the
// difference of two readings is the growth beyond any earlier peak.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The members are public because the lambdas in hostileFiles, which are not part of the class,
// build their files through them.
class WaveLoaderTest : public ::testing::Test {
public:
    QTemporaryDir dir;

    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    std::string file(const std::string& name, const std::string& content) const
    {
        const std::string p = path(name);
        // The temporary stream closes at the end of this statement, so the content is in the file
        // before the path is returned. An existing file of that name is replaced.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

    // The header, then a hole up to the size it claims: gigabytes that take no disk.
    std::string sparse(const std::string& name, const WaveHeader& h, std::uint64_t fileBytes) const
    {
        const std::string p = file(name, waveHeader(h));
        // Growing a file with truncate adds no data; the added range reads as zeros.
        EXPECT_EQ(truncate(p.c_str(), static_cast<off_t>(fileBytes)), 0) << std::strerror(errno);
        return p;
    }
};

struct Hostile {
    const char* what;
    // Takes the running test's fixture as an argument, so the static table holds no reference to a
    // folder that is gone after the test.
    std::function<std::string(const WaveLoaderTest&)> make;  // returns the path
    const char* reasonHas;
};

const std::vector<Hostile>& hostileFiles()
{
    static const std::vector<Hostile> cases = {
        {"1 MB of 8-bit mono at 100 Hz",
         [](const WaveLoaderTest& t) {
             // 1,000,000 samples at 100 Hz last 10,000 s. Converted to 44.1 kHz they would be 441
             // million samples, or 882 MB at 16 bits, from a 1 MB file.
             return t.file("100HZ.WAV", wav(100, 1, 8, std::string(1'000'000, '\x80'), 1'000'000));
         },
         "100 Hz"},
        {"30 KB at 1 Hz",
         [](const WaveLoaderTest& t) { return t.file("1HZ.WAV", wav(1, 1, 8, std::string(30'000, '\x80'), 30'000)); },
         "1 Hz"},
        {"a 4 GHz rate",
         [](const WaveLoaderTest& t) {
             // At two bytes a frame, the header's byte rate wraps in 32 bits to 0xfffffffe, so it
             // is no help in judging the rate.
             return t.file("4GHZ.WAV", wav(0xffffffffu, 1, 16, std::string(200, '\0'), 200));
         },
         "Hz"},
        {"0 Hz", [](const WaveLoaderTest& t) { return t.file("0HZ.WAV", wav(0, 1, 16, std::string(200, '\0'), 200)); },
         "0 Hz"},
        {"just over 2 GiB of 16-bit 44.1 kHz",
         [](const WaveLoaderTest& t) {
             // 0x80000010 is 16 more than 2^31 and so does not fit a signed 32-bit integer. The 44
             // is the length of the header that waveHeader writes.
             return t.sparse("2GIB.WAV", {1, 44100, 1, 16, 0x80000010u, -1}, 44ull + 0x80000010u);
         },
         "bytes"},
        {"4 GiB of sound, as much as a header can claim",
         [](const WaveLoaderTest& t) {
             // The ull makes the sum 64 bits wide; in 32 bits it would wrap to 43. The RIFF size
             // in the header does wrap, to 35.
             return t.sparse("4GIB.WAV", {1, 44100, 2, 16, 0xffffffffu, -1}, 44ull + 0xffffffffu);
         },
         "bytes"},
        {"100 MB of 8-bit stereo at 8 kHz",
         [](const WaveLoaderTest& t) {
             return t.sparse("100MB.WAV", {1, 8000, 2, 8, 100'000'000, -1}, 44 + 100'000'000);
         },
         "bytes"},
        {"two minutes in a small file",
         [](const WaveLoaderTest& t) {
             // 960,000 bytes at 8000 a second make 120 s. The file is smaller than the 1 MB one
             // above, so here the length is the reason, not the size.
             return t.file("LONG.WAV", wav(8000, 1, 8, std::string(960'000, '\x80'), 960'000));
         },
         "120 s"},
        {"a header claiming 4 GiB in a small file",
         [](const WaveLoaderTest& t) {
             return t.file("LIAR.WAV", wav(44100, 1, 16, std::string(1000, '\0'), 0xffffffffu));
         },
         "claims"},
        {"a header claiming two bytes more than the file holds",
         [](const WaveLoaderTest& t) { return t.file("SHORT.WAV", wav(44100, 1, 16, std::string(1000, '\0'), 1002)); },
         "claims 1002"},
        {"a FIFO with no writer",
         [](const WaveLoaderTest& t) {
             // A plain blocking open for reading would wait here until some writer opened the
             // other end.
             const std::string p = t.path("FIFO.WAV");
             EXPECT_EQ(mkfifo(p.c_str(), 0600), 0) << std::strerror(errno);
             return p;
         },
         "not a regular file"},
        {"a socket",
         [](const WaveLoaderTest& t) {
             const std::string p = t.path("SOCK.WAV");
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             // sun_path holds only about a hundred bytes. snprintf stays within it and ends it
             // with a zero, so the temporary path must be short enough to fit whole.
             std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
             EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
             // Closing the descriptor leaves the socket's entry in the folder, which is what the
             // loader then meets.
             close(fd);
             return p;
         },
         "not a regular file"},
        {"a link to an endless device",
         [](const WaveLoaderTest& t) {
             const std::string p = t.path("ZERO.WAV");
             // What counts is the link's target: reading /dev/zero to its end would never finish.
             EXPECT_EQ(symlink("/dev/zero", p.c_str()), 0) << std::strerror(errno);
             return p;
         },
         "not a regular file"},
        {"a folder",
         [](const WaveLoaderTest& t) {
             const std::string p = t.path("DIR.WAV");
             EXPECT_EQ(mkdir(p.c_str(), 0700), 0) << std::strerror(errno);
             return p;
         },
         "not a regular file"},
        {"a link to nowhere",
         [](const WaveLoaderTest& t) {
             const std::string p = t.path("DANGLING.WAV");
             EXPECT_EQ(symlink(t.path("gone").c_str(), p.c_str()), 0) << std::strerror(errno);
             return p;
         },
         "No such file"},
    };
    return cases;
}

TEST_F(WaveLoaderTest, RefusesHostileFilesAtOnceWithinModestMemory)
{
    // Read before any file is made. The limit of 64 * 1024 kB is 64 MiB, far below what converting
    // the 100 Hz case would take.
    const long before = peakKilobytes();
    for (const Hostile& c : hostileFiles()) {
        SCOPED_TRACE(c.what);
        const std::string p = c.make(*this);
        ASSERT_FALSE(HasFatalFailure());
        const WaveLoader::Loaded r = WaveLoader::fromFile(p, kRate);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.samples.empty());
        EXPECT_NE(r.error.find(p), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.reasonHas), std::string::npos) << r.error;
    }
    // The largest file any case reads is 1 MB; the failures seen before went to gigabytes.
    EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "peak memory grew by " << (peakKilobytes() - before) << " kB";
}

TEST_F(WaveLoaderTest, TakesThePlainSoundsAroundTheBounds)
{
    const struct {
        const char* what;
        std::string content;
        // Expected samples at kRate, not in the file. A claim of 882 bytes at 16 bits gives 441
        // even though 1000 bytes follow; 1000 samples at 1000 Hz become 44,100.
        std::size_t frames;
    } cases[] = {
        {"ten seconds of 8-bit mono at 8 kHz", wav(8000, 1, 8, std::string(80'000, '\x80'), 80'000), 10u * kRate},
        {"a header claiming less than the file holds", wav(44100, 1, 16, std::string(1000, '\0'), 882), 441},
        {"a whole second at the slowest rate", wav(1000, 1, 16, std::string(2000, '\0'), 2000), kRate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites OK.WAV, and the last one stays behind as the target of the link
        // below.
        const WaveLoader::Loaded r = WaveLoader::fromFile(file("OK.WAV", c.content), kRate);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(static_cast<double>(r.samples.size()), static_cast<double>(c.frames), 2.0);
    }
    // Through a link, as users keep their files.
    ASSERT_EQ(symlink(path("OK.WAV").c_str(), path("LINK.WAV").c_str()), 0);
    // Links as such are accepted; the refused ones above lead to a device or to nothing.
    EXPECT_TRUE(WaveLoader::fromFile(path("LINK.WAV"), kRate).ok);
}

// A constant level in each format comes out as the same level, for as long as it lasted.
TEST_F(WaveLoaderTest, ConvertsOtherFormatsToSixteenBitMonoAtTheDeviceRate)
{
    auto repeat = [](const std::string& frame, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i)
            out += frame;
        return out;
    };
    // Low byte first, as wave files store samples: 1234 is 0x04d2 and becomes d2 04.
    auto s16 = [](std::int16_t v) {
        std::string s;
        put(s, static_cast<std::uint16_t>(v), 2);
        return s;
    };
    auto f32 = [](float v) {
        std::uint32_t u;
        // Copies the bit pattern, as a conversion would turn 0.25 into 0. The pattern is
        // 0x3e800000, written as 00 00 80 3e.
        std::memcpy(&u, &v, 4);
        std::string s;
        put(s, u, 4);
        return s;
    };
    const struct {
        const char* what;
        WaveHeader header;
        // One sample for each channel. The 24-bit frame is built with an explicit length because
        // its first byte is zero, which would end a plain C string.
        std::string frame;
        std::size_t frameCount;
        // The level on the 16-bit scale: 8-bit 0xc0 is (192 - 128) * 256 = 16384, float 0.25 is
        // 0.25 * 32768 = 8192, and 24-bit 0x200000 / 256 is 8192 too.
        std::int16_t level;
        int ms;
    } cases[] = {
        {"16-bit mono 44.1 kHz", {1, 44100, 1, 16, 0, -1}, s16(1234), 4410, 1234, 100},
        {"8-bit stereo 22.05 kHz", {1, 22050, 2, 8, 0, -1}, "\xc0\xc0", 2205, 16384, 100},
        {"16-bit stereo 48 kHz, left and right averaged",
         {1, 48000, 2, 16, 0, -1},
         s16(1000) + s16(3000),
         9600,
         2000,
         200},
        {"32-bit float mono 8 kHz", {3, 8000, 1, 32, 0, -1}, f32(0.25f), 4000, 8192, 500},
        {"24-bit mono 96 kHz", {1, 96000, 1, 24, 0, -1}, std::string("\x00\x00\x20", 3), 9600, 8192, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WaveHeader h = c.header;
        // The table leaves dataBytes at 0, so the claim is worked out here to match the data
        // exactly: 2 * 4410 = 8820 for the first case.
        h.dataBytes = static_cast<std::uint32_t>(c.frame.size() * c.frameCount);
        const std::string bytes = waveHeader(h) + repeat(c.frame, c.frameCount);
        const WaveLoader::Loaded r =
            WaveLoader::fromBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()), kRate, c.what);
        ASSERT_TRUE(r.ok) << r.error;
        // Allows 2 ms either way, about 88 samples, for what the resampler adds or drops at the
        // ends.
        EXPECT_NEAR(static_cast<double>(r.samples.size()), kRate * c.ms / 1000.0, kRate * 0.002);
        // The resampler may ring at the edges; the middle holds the level.
        std::vector<std::int16_t> middle(r.samples.begin() + static_cast<long>(r.samples.size() / 4),
                                         r.samples.end() - static_cast<long>(r.samples.size() / 4));
        // If both the lowest and the highest sample are near the level, so is every one between
        // them.
        const auto [lo, hi] = std::minmax_element(middle.begin(), middle.end());
        // The margin is one percent in whole numbers plus 2: 14 for level 1234, 165 for 16384.
        EXPECT_NEAR(*lo, c.level, c.level / 100 + 2);
        EXPECT_NEAR(*hi, c.level, c.level / 100 + 2);
    }
}

}  // namespace
