// A save to a file system that stops answering: the caller (the GUI thread in the program) gets
// the store's failure back after a bounded wait instead of hanging, and the save is never
// reported as done. The file system is a small ext4 image, frozen with fsfreeze so that every
// write into it blocks in the kernel, as on a hung network mount; where it cannot be mounted
// (no root, no loop devices) the case is skipped.
#include "store/IniFileStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

using quillfin::store::IniFileStore;

namespace fs = std::filesystem;

namespace {

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class HungSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a file system needs root";
        char pattern[] = "/tmp/quillfin-hung-save-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base_ = pattern;
        image_ = base_ + "/disk.img";
        mount_ = base_ + "/mnt";
        fs::create_directory(mount_);
        if (!run("truncate -s 16M " + image_) || !run("mkfs.ext4 -q -F " + image_)
            || !run("mount -o loop " + image_ + " " + mount_))
            GTEST_SKIP() << "no loop-mounted file system here";
        mounted_ = true;
        fs::create_directories(mount_ + "/Brenlow");
        file_ = mount_ + "/Brenlow/Quillfin.ini";
        std::ofstream(file_) << "[General]\nHiScoreA=42\n";
        // The lock file is made by the first save; made now, so the save meets the frozen file
        // system in its writing, past the lock.
        IniFileStore warm(file_);
        warm.Create("Software\\Brenlow\\Quillfin");
        ASSERT_EQ(warm.WriteInteger("", "HiScoreB", 7), std::nullopt);
    }

    void TearDown() override
    {
        thaw();
        if (mounted_)
            run("umount " + mount_);
        if (!base_.empty()) {
            std::error_code ec;
            fs::remove_all(base_, ec);
        }
    }

    bool freeze()
    {
        frozen_ = run("fsfreeze -f " + mount_);
        return frozen_;
    }
    void thaw()
    {
        if (frozen_)
            run("fsfreeze -u " + mount_);
        frozen_ = false;
    }

    std::string base_, image_, mount_, file_;
    bool mounted_ = false;
    bool frozen_ = false;
};

}  // namespace

TEST_F(HungSaveTest, SaveToAFileSystemThatDoesNotAnswerFailsAfterABoundedWait)
{
    IniFileStore store(file_);
    store.Create("Software\\Brenlow\\Quillfin");
    if (!freeze())
        GTEST_SKIP() << "this file system cannot be frozen";

    std::stringstream err;
    std::streambuf* const saved = std::cerr.rdbuf(err.rdbuf());
    auto save = std::async(std::launch::async, [&] { return store.WriteInteger("", "HiScoreA", 99); });
    // Far beyond the store's own bound: a save that waits on the file system for ever fails
    // here, and the thaw below lets its thread end.
    const bool returned = save.wait_for(IniFileStore::kSaveWait * 5) == std::future_status::ready;
    if (!returned)
        thaw();
    const std::optional<std::string> error = save.get();
    std::cerr.rdbuf(saved);
    ASSERT_TRUE(returned) << "the save waited on the frozen file system";
    EXPECT_EQ(error, std::optional<std::string>("Failed to set data for 'HiScoreA'")) << "reported as saved";
    EXPECT_NE(err.str().find("did not finish within"), std::string::npos) << err.str();

    // Once the file system answers again, the file holds either value whole, and saves work.
    thaw();
    IniFileStore after(file_);
    after.Create("Software\\Brenlow\\Quillfin");
    const int a = after.ReadInteger("", "HiScoreA", -1);
    EXPECT_TRUE(a == 42 || a == 99) << a;
    EXPECT_EQ(after.ReadInteger("", "HiScoreB", -1), 7);
    // The given-up save may still hold the lock while its write drains: the next save waits
    // for it within the store's own bound.
    EXPECT_EQ(after.WriteInteger("", "HiScoreA", 5), std::nullopt);
    EXPECT_EQ(after.ReadInteger("", "HiScoreA", -1), 5);
}
