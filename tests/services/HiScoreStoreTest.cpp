/*
 * Runs the score store against real files in a temporary folder and compares both its answers and
 * the exact bytes left on disk. A test usually plants a file with putFile, opens a store on the
 * fixture's path, calls Create, then reads and writes. ReadInteger falls back to the caller's
 * default when no value is stored, and WriteInteger returns nullopt on success or a message. Reads
 * ask for HiscoreA while writes name HiScoreA, so matching without regard to case is relied on
 * throughout. Failures are provoked through the file system itself: a blocking file, permissions
 * and a size limit.
 */
#include "services/HiScoreStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using quillfin::services::HiScoreStore;

namespace {

// Byte strings with NULs in them, taken whole.
template <std::size_t N>
QByteArray bytes(const char (&s)[N])
{
    // N counts the terminating NUL of the literal, which is left off; giving the length keeps any
    // NUL inside.
    return QByteArray(s, static_cast<qsizetype>(N - 1));
}

const std::string kKey = "Software\\Brenlow\\Quillfin";
const std::string kSetDataA = "Failed to set data for 'HiScoreA'";
const std::string kCreateKey = "Failed to create key Software\\Brenlow\\Quillfin";

class HiScoreStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared after dir, because members are initialised in that order and this one is built from
    // it.
    QString path = dir.filePath("Brenlow/Quillfin.ini");

    HiScoreStore store() const { return HiScoreStore(path.toStdString()); }

    // Makes the folder first, since QFile creates none. The file is closed when f goes out of
    // scope, so the content is written out before a store opens it. A failed ASSERT leaves only
    // this function, not the test.
    void putFile(const QByteArray& content) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    QByteArray fileContent() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(HiScoreStoreTest, FirstRunCreatesTheKeyWithNoValues)
{
    HiScoreStore s = store();
    s.Create(kKey);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(fileContent(), QByteArray());
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 0);
    EXPECT_EQ(s.ReadInteger("", "HiscoreB", 7), 7);

    // Opening again leaves what is stored alone.
    ASSERT_EQ(s.WriteInteger("", "HiScoreA", 12), std::nullopt);
    HiScoreStore again = store();
    again.Create(kKey);
    EXPECT_EQ(again.ReadInteger("", "HiscoreA", 0), 12);
}

TEST_F(HiScoreStoreTest, UserLocationFollowsTheConfigurationFolder)
{
    QTemporaryDir config;
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1), 0);
    HiScoreStore s;
    EXPECT_EQ(s.location(), config.filePath("Brenlow/Quillfin.ini").toStdString());
    s.Create(kKey);
    EXPECT_TRUE(QFileInfo::exists(config.filePath("Brenlow/Quillfin.ini")));
}

TEST_F(HiScoreStoreTest, ReadsTheStoredTextAsAWhole32BitInteger)
{
    // The whole text must be a number: a leading space or sign passes, trailing characters do not,
    // and a value beyond 32 bits gives 0 instead of the nearest limit. The lowest int is spelled
    // -2147483647 - 1 because 2147483648 alone does not fit an int.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},          {"", 0},           {"abc", 0},          {"12x", 0},
        {" 42", 42},         {"-5", -5},        {"+7", 7},           {"99999999999", 0},
        {"1500", 1500},      {"2147483647", 2147483647},            {"2147483648", 0},
        {"-2147483648", -2147483647 - 1},       {"-2147483649", 0},  {"-", 0},
        {"4 2", 0},          {"0x10", 0},       {"\"42\"", 42},
    };
    for (const auto& c : cases) {
        putFile(QByteArray("[General]\nHiScoreA=") + c.text + "\n");
        HiScoreStore s = store();
        s.Create(kKey);
        EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), c.expected) << "stored text '" << c.text << "'";
    }
}

TEST_F(HiScoreStoreTest, NamesMatchWithoutRegardToCase)
{
    HiScoreStore s = store();
    s.Create(kKey);
    ASSERT_EQ(s.WriteInteger("", "HiScoreA", 42), std::nullopt);
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 42);
    EXPECT_EQ(s.ReadInteger("", "HiscoreB", 0), 0);

    // One value, keeping the name it was created with.
    ASSERT_EQ(s.WriteInteger("", "HISCOREA", 43), std::nullopt);
    ASSERT_EQ(s.WriteInteger("", "HiScoreB", -5), std::nullopt);
    EXPECT_EQ(fileContent(), QByteArray("[General]\nHiScoreA=43\nHiScoreB=-5\n"));

    // The file stays one that QSettings reads as it is.
    const QSettings qs(path, QSettings::IniFormat);
    EXPECT_EQ(qs.childKeys(), QStringList({"HiScoreA", "HiScoreB"}));
    EXPECT_EQ(qs.value("HiScoreA").toString(), "43");
}

TEST_F(HiScoreStoreTest, ReadsAFileWrittenByQSettings)
{
    {
        // The inner scope matters: QSettings writes its values out when destroyed, before the
        // store reads the file.
        QSettings qs(path, QSettings::IniFormat);
        qs.setValue("HiScoreA", "17");
        qs.setValue("HiScoreB", " 9");
    }
    const HiScoreStore s = store();
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 17);
    EXPECT_EQ(s.ReadInteger("", "HiscoreB", 0), 9);
}

TEST_F(HiScoreStoreTest, KeyThatCannotBeMadeIsReportedOnWriteAndRetried)
{
    // A plain file where the folder should be: no permission trick, so it holds for root too.
    QFile blocker(dir.filePath("Brenlow"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    HiScoreStore s = store();
    s.Create(kKey);  // not reported
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 3), 3);
    // The write tries to make the key again and reports that failure, not a failure to set data.
    // Once the blocker is gone, the same store object succeeds.
    EXPECT_EQ(s.WriteInteger("", "HiScoreA", 5), kCreateKey);

    ASSERT_TRUE(blocker.remove());
    EXPECT_EQ(s.WriteInteger("", "HiScoreA", 5), std::nullopt);
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 5);
}

TEST_F(HiScoreStoreTest, ReadOnlyStorageRefusesAndKeepsThePreviousValue)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root; the full-disk case covers refusal";
    putFile("[General]\nHiScoreA=42\n");
    HiScoreStore s = store();
    s.Create(kKey);
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_EQ(s.WriteInteger("", "HiScoreA", 99), kSetDataA);
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 42);

    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::remove(path));
    const QString folder = QFileInfo(path).absolutePath();
    // With the file gone, a folder without write permission stops it being made again, so the
    // message is now about the key, not the data.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(s.WriteInteger("", "HiScoreA", 99), kCreateKey);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(HiScoreStoreTest, FullDiskMidWriteKeepsThePreviousFileWhole)
{
    const QByteArray before = "[General]\nHiScoreA=42\nHiScoreB=7\n";
    putFile(before);
    HiScoreStore s = store();
    s.Create(kKey);

    // A file size limit makes the write fail part way, as a full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    // Only the soft limit is lowered, so it can be raised again without privilege. The header with
    // its newline takes 10 bytes, so 16 ends inside the first name.
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const auto result = s.WriteInteger("", "HiScoreA", 999);
    // The limit goes back before the handler, and both before the checks, so no other output of
    // the test meets the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, kSetDataA);
    EXPECT_EQ(fileContent(), before);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"Quillfin.ini"});
}

// Damaged files read as defaults where they cannot be trusted, and the next write leaves a
// clean file that keeps whatever was readable.
TEST_F(HiScoreStoreTest, DamagedFilesReadAsDefaultsAndAreCleanedByTheNextWrite)
{
    const QByteArray longLine = "HiScoreA=" + QByteArray(100000, '9') + "\n";
    // Only HiScoreB is written, so afterWrite shows what was kept of the rest. Two names that
    // differ in case and disagree, 10 against 20, count as no value and both lines go; text that
    // is no number reads as 0 but stays in the file. The first row splits its literal before the
    // 2, which the \x00 escape would otherwise take in as another hex digit.
    const struct {
        const char* what;
        QByteArray content;
        int expectedA;
        QByteArray afterWrite;  // once HiScoreB is written as 3
    } cases[] = {
        {"binary garbage", bytes("\x00\xff\xfe[Gen\x01]\nHiScoreA=4\x00" "2\n\x80\x81"), 0,
         "[General]\nHiScoreB=3\n"},
        {"garbage around a good line", "\x01\x02junk\nHiScoreA=42\n\xff\xfe=1\n", 42,
         "[General]\nHiScoreA=42\nHiScoreB=3\n"},
        {"over-long line", "[General]\n" + longLine + "HiScoreB=8\n", 0, "[General]\nHiScoreB=3\n"},
        {"over-long file", "[General]\nHiScoreA=5\n" + QByteArray(200000, ';'), 5,
         "[General]\nHiScoreA=5\nHiScoreB=3\n"},
        {"names differing in case that disagree", "[General]\nHiScoreA=10\nHISCOREA=20\nhiscoreb=1\n", 0,
         "[General]\nhiscoreb=3\n"},
        {"names differing in case that agree", "[General]\nHiScoreA=10\nhiscorea=10\n", 10,
         "[General]\nHiScoreA=10\nHiScoreB=3\n"},
        {"not a number", "[General]\nHiScoreA=abc\n", 0, "[General]\nHiScoreA=abc\nHiScoreB=3\n"},
        {"truncated mid-name", "[General]\nHiScoreA=42\nHiSc", 42, "[General]\nHiScoreA=42\nHiScoreB=3\n"},
        {"truncated header", "[Gene", 0, "[General]\nHiScoreB=3\n"},
        {"no section header", "HiScoreA=42\r\n", 42, "[General]\nHiScoreA=42\nHiScoreB=3\n"},
        {"other sections kept apart", "[Other]\nHiScoreA=1\n[General]\nHiScoreA=2\n", 2,
         "[General]\nHiScoreA=2\nHiScoreB=3\n\n[Other]\nHiScoreA=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putFile(c.content);
        HiScoreStore s = store();
        s.Create(kKey);
        EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), c.expectedA);
        ASSERT_EQ(s.WriteInteger("", "HiScoreB", 3), std::nullopt);
        EXPECT_EQ(fileContent(), c.afterWrite);
        EXPECT_EQ(s.ReadInteger("", "HiscoreB", 0), 3);
        EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), c.expectedA);
    }
}

}  // namespace
