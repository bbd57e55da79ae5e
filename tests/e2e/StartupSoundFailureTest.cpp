// A damaged SOUND folder at start-up: the real program in a copy of its run folder shows its one
// error box, says on stderr which file it could not open, and ends after OK with a failure status.
#include "Desktop.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace quillfin::e2e {
namespace {

const QStringList kSoundFiles = {QStringLiteral("START.WAV"), QStringLiteral("FISH.WAV"), QStringLiteral("GOT.WAV")};

struct Damage {
    const char* name;
    const char* file;  // the file damaged, which stderr must name
    std::function<void(const QString& path)> apply;
};

void cutTo(const QString& path, qint64 bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.resize(bytes));
}

// The position where a wave file's samples begin: the header alone, with no sound after it.
qint64 samplesStart(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const qsizetype at = f.readAll().indexOf("data");
    return at < 0 ? -1 : at + 8;
}

const Damage kDamages[] = {
    {"StartMissing", "START.WAV", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); }},
    {"GotMissing", "GOT.WAV", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); }},
    {"StartCutInItsHeader", "START.WAV", [](const QString& p) { cutTo(p, 30); }},
    {"StartHeaderWithoutSamples", "START.WAV", [](const QString& p) { cutTo(p, samplesStart(p)); }},
    {"GotCutInItsSamples", "GOT.WAV", [](const QString& p) { cutTo(p, QFileInfo(p).size() / 2); }},
    {"FishIsText", "FISH.WAV",
     [](const QString& p) {
         QFile f(p);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         f.write("These are the sounds of the fish.\n");
     }},
    {"FishIsAFifo", "FISH.WAV",
     [](const QString& p) {
         ASSERT_TRUE(QFile::remove(p));
         ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0);
     }},
    // 30 KB of sound at 1 Hz: once 52 s and 11 GB of conversion before anything showed.
    {"GotAtOneHertz", "GOT.WAV",
     [](const QString& p) {
         QFile f(p);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         QByteArray bytes = f.read(44);
         ASSERT_EQ(bytes.mid(36, 4), QByteArray("data"));
         const char rate[4] = {1, 0, 0, 0};
         bytes.replace(24, 4, rate, 4);              // the sample rate
         bytes.replace(28, 4, rate, 4);              // bytes per second, for a one-byte frame
         bytes.replace(32, 2, rate, 2);              // block size
         bytes.replace(34, 2, "\x08\x00", 2);        // bits per sample
         const char length[4] = {0x30, 0x75, 0, 0};  // 30000 bytes
         bytes.replace(40, 4, length, 4);
         const char riffLength[4] = {0x54, 0x75, 0, 0};  // 36 + 30000
         bytes.replace(4, 4, riffLength, 4);
         ASSERT_TRUE(f.seek(0));
         f.write(bytes);
         f.write(QByteArray(30000, '\x80'));
         ASSERT_TRUE(f.resize(44 + 30000));
     }},
};

class StartupSoundFailure : public ::testing::TestWithParam<Damage> {};

TEST_P(StartupSoundFailure, ShowsTheErrorBoxNamesTheFileOnStderrAndEndsAfterOk)
{
    const Damage& damage = GetParam();
    QTemporaryDir run;
    QTemporaryDir config;
    ASSERT_TRUE(run.isValid() && config.isValid());
    const QDir from(runDir());
    const QDir to(run.path());
    ASSERT_TRUE(QFile::copy(from.filePath(QStringLiteral("quillfin")), to.filePath(QStringLiteral("quillfin"))));
    ASSERT_TRUE(to.mkdir(QStringLiteral("SOUND")));
    for (const QString& f : kSoundFiles)
        ASSERT_TRUE(
            QFile::copy(from.filePath(QStringLiteral("SOUND/") + f), to.filePath(QStringLiteral("SOUND/") + f)));
    const QString damaged = to.filePath(QStringLiteral("SOUND/") + QLatin1String(damage.file));
    damage.apply(damaged);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    QuillfinProcess program({run.path(), config.path(), QStringLiteral("dummy"), {}, {}});
    program.start();
    const std::optional<Desktop::WindowId> box = Desktop::waitForWindow(program.pid(), QStringLiteral("Error"), 15000);
    ASSERT_TRUE(box) << "no error box; device window shown: "
                     << !Desktop::windows(program.pid(), QString::fromLatin1(QuillfinProcess::kDeviceTitle)).isEmpty()
                     << "; stderr: " << program.standardError().toStdString();
    EXPECT_EQ(Desktop::windows(program.pid(), QStringLiteral("Error")).size(), 1) << "more than one error box";

    // It is on the screen and shows something: not an empty, single-coloured area.
    const QRect where = Desktop::geometry(*box);
    const QSize screenSize = Desktop::screenSize();
    EXPECT_TRUE(QRect(QPoint(0, 0), screenSize).contains(where)) << "the box is off the screen";
    EXPECT_GE(where.width(), 150);
    EXPECT_GE(where.height(), 60);
    const QImage shot = Desktop::grab().copy(where);
    int colours = 0;
    QList<QRgb> seen;
    for (int y = 0; y < shot.height() && colours < 3; y += 2)
        for (int x = 0; x < shot.width() && colours < 3; x += 2)
            if (!seen.contains(shot.pixel(x, y))) {
                seen.append(shot.pixel(x, y));
                ++colours;
            }
    EXPECT_GE(colours, 3) << "the box shows nothing";

    Desktop::focus(*box);
    Desktop::key(QStringLiteral("Return"));
    ASSERT_TRUE(program.waitForExit(5000)) << "the program goes on after OK";
    EXPECT_TRUE(program.exitedNormally()) << "the program crashed";
    EXPECT_EQ(program.exitCode(), 1) << "a failed start reported as success";

    const QString err = program.standardError();
    EXPECT_TRUE(err.contains(QLatin1String(damage.file))) << "stderr: " << err.toStdString();
    // The first file that fails ends the opening: the ones after it are never tried.
    for (qsizetype i = kSoundFiles.indexOf(QLatin1String(damage.file)) + 1; i < kSoundFiles.size(); ++i)
        EXPECT_FALSE(err.contains(kSoundFiles[i])) << "stderr: " << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DamagedSoundFolder, StartupSoundFailure, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillfin::e2e
