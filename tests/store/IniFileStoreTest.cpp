// The INI file store against what a POSIX system can put in its way: permissions, limits,
// damaged files, things that are not files, links, and other copies of the program.
#include "IniFileBackend.h"

#include "store/AtomicFile.h"
#include "store/IniFileStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using quillfin::store::HiScoreStore;
using quillfin::store::IniFileStore;
using quillfin::testing::IniFileBackend;

namespace fs = std::filesystem;

namespace {

const std::string kKey = "Software\\Brenlow\\Quillfin";
const std::string kSetDataA = "Failed to set data for 'HiScoreA'";
const std::string kSetDataB = "Failed to set data for 'HiScoreB'";
const std::string kCreateKey = "Failed to create key Software\\Brenlow\\Quillfin";

class IniFileStoreTest : public ::testing::Test {
protected:
    IniFileBackend backend;

    IniFileStore store() const
    {
        IniFileStore s(backend.file());
        s.Create(kKey);
        return s;
    }

    std::vector<std::string> filesBeside() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(backend.folder()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Runs body in a child process and returns its wait status: for what may kill or hang a process.
template <typename Body> int inChild(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(20);  // a hang fails the test instead of the whole run
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::string describe(int status)
{
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

TEST_F(IniFileStoreTest, UserLocationFollowsTheConfigurationFolder)
{
    const std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", backend.root().c_str(), 1), 0);
    EXPECT_EQ(IniFileStore::userFile(), backend.root() + "/Brenlow/Quillfin.ini");
    // Relative XDG paths are ignored, as the XDG rules ask.
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", "relative", 1), 0);
    ASSERT_EQ(setenv("HOME", "/home/someone", 1), 0);
    EXPECT_EQ(IniFileStore::userFile(), "/home/someone/.config/Brenlow/Quillfin.ini");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", saved.c_str(), 1);
}

TEST_F(IniFileStoreTest, ReadOnlyStorageRefusesAndKeepsThePreviousValue)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root; the full-disk case covers refusal";
    backend.setContent("[General]\nHiScoreA=42\n");
    IniFileStore s = store();
    fs::permissions(backend.file(), fs::perms::owner_read);
    EXPECT_EQ(s.WriteInteger("", "HiScoreA", 99), kSetDataA);
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 42);

    fs::permissions(backend.file(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(fs::remove(backend.file()));
    fs::permissions(backend.folder(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(s.WriteInteger("", "HiScoreA", 99), kCreateKey);
}

// The atomic save needs a new file in the folder; when only the file itself may be written,
// it is written in place rather than not at all.
TEST_F(IniFileStoreTest, ReadOnlyFolderWithAWritableFileSavesInPlace)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    backend.setContent("[General]\nHiScoreA=42\nHiScoreB=7\n");
    IniFileStore s = store();
    fs::permissions(backend.folder(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(s.RaiseInteger("", "HiScoreA", 100), std::nullopt);
    EXPECT_EQ(s.WriteInteger("", "HiScoreB", 0), std::nullopt);
    EXPECT_EQ(backend.content(), "[General]\nHiScoreA=100\nHiScoreB=0\n");
    EXPECT_EQ(filesBeside(), std::vector<std::string>{"Quillfin.ini"});
}

// Copies of a value whose names differ only in letter case read as unreadable when they
// disagree, and the Reset's write of 0 leaves exactly one of them.
TEST_F(IniFileStoreTest, DisagreeingCopiesReadAsUnreadableAndAWriteLeavesOne)
{
    backend.setContent("[General]\nHiScoreA=7\nhiscorea=9\nHiScoreB=3\n");
    IniFileStore s = store();
    EXPECT_EQ(s.ReadInteger("", "HiScoreA", -1), -1);
    EXPECT_EQ(s.WriteInteger("", "HiScoreA", 0), std::nullopt);
    EXPECT_EQ(backend.values(), (std::map<std::string, std::string>{{"HiScoreA", "0"}, {"HiScoreB", "3"}}));
}

TEST_F(IniFileStoreTest, FullDiskMidWriteKeepsThePreviousFileWhole)
{
    const std::string before = "[General]\nHiScoreA=42\nHiScoreB=7\n";
    backend.setContent(before);
    IniFileStore s = store();

    // A file size limit makes the write fail part way, as a full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const auto result = s.WriteInteger("", "HiScoreA", 999);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, kSetDataA);
    EXPECT_EQ(backend.content(), before);
    EXPECT_EQ(filesBeside(), (std::vector<std::string>{"Quillfin.ini", "Quillfin.ini.lock"}));
}

// A save killed between writing its new text and the rename leaves that text beside the file:
// the next save clears it away, and nothing else that merely looks alike.
TEST_F(IniFileStoreTest, WhatAKilledSaveLeftIsClearedByTheNextSave)
{
    backend.setContent("[General]\nHiScoreA=42\n");
    const fs::path folder = backend.folder();
    for (const char* name : {"Quillfin.ini.saving-Ab12Cd", "Quillfin.ini.backup", "Quillfin.ini.saving-toolong1"})
        std::ofstream(folder / name) << "[General]\nHiScoreA=1\n";
    fs::create_directory(folder / "Quillfin.ini.saving-Folder");
    IniFileStore s = store();
    ASSERT_EQ(s.WriteInteger("", "HiScoreB", 3), std::nullopt);
    EXPECT_EQ(filesBeside(), (std::vector<std::string>{"Quillfin.ini", "Quillfin.ini.backup", "Quillfin.ini.lock",
                                                       "Quillfin.ini.saving-Folder", "Quillfin.ini.saving-toolong1"}));
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 42);
}

// A huge file in the store's place: the copy kept aside is bounded, and says so.
TEST_F(IniFileStoreTest, AHugeForeignFileIsKeptAsideOnlyInPart)
{
    backend.setContent("; not ours\n");
    {
        const int fd = ::open(backend.file().c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{2} * 1024 * 1024 * 1024), 0) << "a sparse 2 GiB file";
        ::close(fd);
    }
    IniFileStore s = store();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(s.WriteInteger("", "HiScoreB", 3), std::nullopt);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(backend.content(), "[General]\nHiScoreB=3\n");
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(backend.folder())) {
        if (e.path().filename().string().rfind("Quillfin.ini.unreadable-", 0) == 0)
            kept.push_back(e.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::file_size(kept[0]), quillfin::store::AtomicFile::kMaxKeptBytes);
    EXPECT_NE(said.find("the first 1024 KiB of its previous contents are kept in"), std::string::npos) << said;
}

// The program's own setting, not the test's: without it the limit ends the process.
TEST_F(IniFileStoreTest, FileSizeLimitIsAReportedRefusalNotTheEnd)
{
    backend.setContent("[General]\nHiScoreA=42\nHiScoreB=7\n");
    const int status = inChild([&] {
        HiScoreStore::ignoreFileSizeSignal();
        rlimit tight{};
        getrlimit(RLIMIT_FSIZE, &tight);
        tight.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tight);
        IniFileStore s = store();
        return s.WriteInteger("", "HiScoreA", 999) == kSetDataA;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status);
    EXPECT_EQ(backend.content(), "[General]\nHiScoreA=42\nHiScoreB=7\n");
}

// Anything but a regular file reads as defaults at once and is never replaced by a save.
TEST_F(IniFileStoreTest, WhatIsNotARegularFileReadsAsDefaultsWithoutWaiting)
{
    const struct {
        const char* what;
        void (*make)(const std::string& path);
    } cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"socket",
         [](const std::string& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             ASSERT_LT(p.size(), sizeof addr.sun_path);
             p.copy(addr.sun_path, p.size());
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             ASSERT_EQ(::listen(fd, 1), 0);  // left open: a live socket for the child to meet
         }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
        {"link to a FIFO",
         [](const std::string& p) {
             ASSERT_EQ(::mkfifo((p + ".fifo").c_str(), 0600), 0);
             fs::create_symlink(p + ".fifo", p);
         }},
        {"link to an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"link to a terminal device", [](const std::string& p) { fs::create_symlink("/dev/tty", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IniFileBackend fresh;
        fs::create_directories(fresh.folder());
        c.make(fresh.file());
        const int status = inChild([&] {
            IniFileStore s(fresh.file());
            s.Create(kKey);
            return s.ReadInteger("", "HiscoreA", 5) == 5 && s.ReadInteger("", "HiscoreB", 0) == 0
                   && s.WriteInteger("", "HiScoreB", 3) == kSetDataB && s.RaiseInteger("", "HiScoreB", 3) == kSetDataB;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status);
        struct stat st {};
        ASSERT_EQ(::lstat(fresh.file().c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "replaced by a file";
        EXPECT_EQ(std::distance(fs::directory_iterator(fresh.folder()), fs::directory_iterator()),
                  std::string(c.what) == "link to a FIFO" ? 2 : 1)
            << "nothing made beside it";
    }
}

// Users keep dotfiles as links; the link stays, and what the store did not understand of the
// file it points to is kept beside that file before the first save replaces it.
TEST_F(IniFileStoreTest, LinkedStoreStaysALinkAndKeepsWhatItDidNotUnderstand)
{
    const std::string elsewhere = backend.root() + "/dotfiles";
    fs::create_directories(elsewhere);
    const std::string target = elsewhere + "/quillfin.ini";
    const std::string foreign = "# shared settings\nroot:x:0:0:root:/root:/bin/bash\n[General]\nHiScoreA=3\n";
    std::ofstream(target, std::ios::binary) << foreign;
    fs::create_directories(backend.folder());
    fs::create_symlink("../dotfiles/quillfin.ini", backend.file());

    IniFileStore s = store();
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 3);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(s.WriteInteger("", "HiScoreB", 4), std::nullopt);
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(fs::is_symlink(backend.file()));
    EXPECT_EQ(backend.content(), "[General]\nHiScoreA=3\nHiScoreB=4\n");
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(elsewhere)) {
        if (e.path().filename() != "quillfin.ini" && e.path().filename() != "quillfin.ini.lock")
            kept.push_back(e.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].filename().string().rfind("quillfin.ini.unreadable-", 0), 0u) << kept[0];
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), foreign);
    EXPECT_NE(said.find(kept[0].filename().string()), std::string::npos) << said;

    // The file is now all ours: later saves keep nothing more.
    ASSERT_EQ(s.WriteInteger("", "HiScoreB", 5), std::nullopt);
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 3);
}

// Damaged files read as defaults where they cannot be trusted, and the next write leaves a
// clean file that keeps whatever was readable, and the damaged one beside it.
TEST_F(IniFileStoreTest, DamagedFilesReadAsDefaultsAndAreCleanedByTheNextWrite)
{
    const std::string longLine = "HiScoreA=" + std::string(100000, '9') + "\n";
    std::string fullStore = "[General]\n";
    for (int i = 0; i < 256; ++i)
        fullStore += "Other" + std::to_string(i) + "=1\n";
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string content;
        int expectedA;
        std::string afterWrite;  // once HiScoreB is written as 3
        bool keptAside;
    } cases[] = {
        {"binary garbage",
         "\x00\xff\xfe[Gen\x01]\nHiScoreA=4\x00"
         "2\n\x80\x81"s,
         0, "[General]\nHiScoreB=3\n", true},
        {"garbage around a good line", "\x01\x02junk\nHiScoreA=42\n\xff\xfe=1\n", 42,
         "[General]\nHiScoreA=42\nHiScoreB=3\n", true},
        {"over-long line", "[General]\n" + longLine + "HiScoreB=8\n", 0, "[General]\nHiScoreB=3\n", true},
        {"over-long file", "[General]\nHiScoreA=5\n" + std::string(200000, ';'), 5,
         "[General]\nHiScoreA=5\nHiScoreB=3\n", true},
        {"names differing in case that disagree", "[General]\nHiScoreA=10\nHISCOREA=20\nhiscoreb=1\n", 0,
         "[General]\nhiscoreb=3\n", true},
        {"names differing in case that agree", "[General]\nHiScoreA=10\nhiscorea=10\n", 10,
         "[General]\nHiScoreA=10\nHiScoreB=3\n", false},
        {"not a number", "[General]\nHiScoreA=abc\n", 0, "[General]\nHiScoreA=abc\nHiScoreB=3\n", false},
        {"truncated mid-name", "[General]\nHiScoreA=42\nHiSc", 42, "[General]\nHiScoreA=42\nHiScoreB=3\n", true},
        {"truncated header", "[Gene", 0, "[General]\nHiScoreB=3\n", true},
        {"no section header", "HiScoreA=42\r\n", 42, "[General]\nHiScoreA=42\nHiScoreB=3\n", false},
        {"other sections kept apart", "[Other]\nHiScoreA=1\n[General]\nHiScoreA=2\n", 2,
         "[General]\nHiScoreA=2\nHiScoreB=3\n\n[Other]\nHiScoreA=1\n", false},
        {"as many entries as a store holds", fullStore, 0,
         "[General]\n" + fullStore.substr(fullStore.find("Other1=")) + "HiScoreB=3\n", true},
        {"a comment", "; mine\n[General]\nHiScoreA=2\n", 2, "[General]\nHiScoreA=2\nHiScoreB=3\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IniFileBackend fresh;
        fresh.setContent(c.content);
        IniFileStore s(fresh.file());
        s.Create(kKey);
        EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), c.expectedA);
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(s.WriteInteger("", "HiScoreB", 3), std::nullopt);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(fresh.content(), c.afterWrite);
        EXPECT_EQ(s.ReadInteger("", "HiscoreB", 0), 3);
        EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), c.expectedA);
        std::vector<std::string> kept;
        for (const auto& e : fs::directory_iterator(fresh.folder())) {
            if (e.path().filename() != "Quillfin.ini" && e.path().filename() != "Quillfin.ini.lock")
                kept.push_back(e.path().string());
        }
        ASSERT_EQ(kept.size(), c.keptAside ? 1u : 0u);
        if (c.keptAside) {
            std::ifstream in(kept[0], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
        }
    }
}

// A file as full as a store holds makes room for a new value of ours with a foreign entry, never
// with one of the values the program reads: saving a setting once dropped the first best score.
TEST_F(IniFileStoreTest, AFullFileMakesRoomWithForeignEntriesNeverWithOurs)
{
    std::string content = "[General]\nHiScoreA=512\nHiScoreB=77\n";
    for (int i = 0; i < 254; ++i)
        content += "Other" + std::to_string(i) + "=1\n";
    backend.setContent(content);
    IniFileStore s = store();
    // What the program reads at start-up, then the first save of a setting.
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 512);
    EXPECT_EQ(s.ReadInteger("", "HiscoreB", 0), 77);
    EXPECT_EQ(s.ReadInteger("", "Mute", 0), 0);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(s.WriteInteger("", "Mute", 1), std::nullopt);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 512);
    EXPECT_EQ(s.ReadInteger("", "HiscoreB", 0), 77);
    EXPECT_EQ(s.ReadInteger("", "Mute", 0), 1);
    const std::string after = backend.content();
    EXPECT_EQ(after.find("Other0="), std::string::npos) << "the first foreign entry made the room";
    EXPECT_NE(after.find("Other1="), std::string::npos);
    // A second new value of ours makes room the same way, and keeps the first.
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(s.WriteInteger("", "Zoom", 2), std::nullopt);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.ReadInteger("", "Mute", 0), 1);
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 512);
    EXPECT_EQ(s.ReadInteger("", "Zoom", 0), 2);
}

// Another process keeps the lock: the save waits for it a bounded time, then is refused and
// reported like any refused write; a lock released within that time is taken, and the save made.
TEST_F(IniFileStoreTest, LockHeldByAnotherProcessRefusesTheSaveWithinItsBound)
{
    using Clock = std::chrono::steady_clock;
    const struct {
        const char* what;
        int holdMs;  // how long the other process keeps the lock; -1: until it is ended
        std::optional<std::string> result;
        const char* stored;
    } cases[] = {
        {"held throughout", -1, kSetDataA, "42"},
        {"released soon", 200, std::nullopt, "99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IniFileBackend fresh;
        fresh.setContent("[General]\nHiScoreA=42\n");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            ::alarm(20);
            const int fd = ::open((fresh.file() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            (void)!::write(ready[1], "x", 1);
            if (c.holdMs < 0)
                ::pause();
            ::usleep(static_cast<useconds_t>(c.holdMs) * 1000);
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);

        IniFileStore s(fresh.file());
        s.Create(kKey);
        ::testing::internal::CaptureStderr();
        const Clock::time_point start = Clock::now();
        const auto result = s.WriteInteger("", "HiScoreA", 99);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), std::stoi(c.stored));
        // A second is the bound; the margin is for a loaded machine, not for the store.
        EXPECT_LT(took.count(), 2500);
        if (c.result) {
            EXPECT_NE(said.find("lock"), std::string::npos) << said;
        }
    }
}

// A link in the lock file's place is neither followed nor replaced: nothing is made where it
// points, and the store file carries the lock instead.
TEST_F(IniFileStoreTest, LinkedLockFileMakesNothingWhereItPoints)
{
    backend.setContent("[General]\nHiScoreA=42\n");
    const std::string elsewhere = backend.root() + "/elsewhere";
    fs::create_directories(elsewhere);
    fs::create_symlink(elsewhere + "/planted", backend.file() + ".lock");

    IniFileStore s = store();
    EXPECT_EQ(s.WriteInteger("", "HiScoreA", 99), std::nullopt);
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 99);
    EXPECT_FALSE(fs::exists(elsewhere + "/planted"));
    EXPECT_TRUE(fs::is_symlink(backend.file() + ".lock"));
}

// The lock file tells nobody more than the store does: it takes the store's permissions.
TEST_F(IniFileStoreTest, LockFileTakesTheStoresPermissions)
{
    const mode_t oldMask = ::umask(022);
    for (const mode_t mode : {0600, 0640, 0664}) {
        SCOPED_TRACE(mode);
        IniFileBackend fresh;
        fresh.setContent("[General]\nHiScoreA=42\n");
        ASSERT_EQ(::chmod(fresh.file().c_str(), mode), 0);
        IniFileStore s(fresh.file());
        s.Create(kKey);
        EXPECT_EQ(s.WriteInteger("", "HiScoreA", 99), std::nullopt);
        struct stat st {};
        ASSERT_EQ(::lstat((fresh.file() + ".lock").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, mode);
    }
    ::umask(oldMask);
}

// Two copies saving at the same moment, over and over: every value each wrote is there at the
// end, and the shared best score is the highest either raised it to.
TEST(IniFileStoreRaceTest, TwoProcessesSavingAtOnceLoseNothing)
{
    constexpr int kRounds = 60;
    // Every save syncs to the disk; in memory the race is the same and the test much quicker.
    std::error_code ec;
    IniFileBackend backend(fs::is_directory("/dev/shm", ec) ? "/dev/shm" : "");
    IniFileStore(backend.file()).Create(kKey);
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = ::fork();
        if (children[k] == 0) {
            ::alarm(120);
            IniFileStore s(backend.file());
            s.Create(kKey);
            bool ok = true;
            for (int i = 0; i < kRounds; ++i) {
                const std::string own = "Copy" + std::to_string(k) + "Round" + std::to_string(i);
                for (const auto& error : {s.WriteInteger("", own, i), s.RaiseInteger("", "HiScoreA", 2 * i + k)}) {
                    if (error) {
                        std::cerr << "copy " << k << ", round " << i << ": " << *error << std::endl;
                        ok = false;
                    }
                }
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status);
    }
    const auto values = backend.values();
    int lost = 0;
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < kRounds; ++i) {
            const auto it = values.find("Copy" + std::to_string(k) + "Round" + std::to_string(i));
            lost += it == values.end() || it->second != std::to_string(i);
        }
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(values.at("HiScoreA"), std::to_string(2 * kRounds - 1));
}

}  // namespace
