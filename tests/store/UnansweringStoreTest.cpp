// A store file on a file system that does not answer when it is read or made: the store gives
// the caller its defaults after its bound, says on stderr which file did not answer, waits no
// more on later reads and refuses every later save, so the real file is never overwritten
// with values that were not read from it. The file work is held at a Gate the test opens.
#include "Gate.h"
#include "IniFileBackend.h"

#include "store/IniFileStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

using quillfin::store::IniFileStore;
using quillfin::store::IniText;
using quillfin::testing::Gate;
using quillfin::testing::IniFileBackend;

namespace {

const std::string kKey = "Software\\Brenlow\\Quillfin";
const std::string kStored = "[General]\nHiScoreA=42\nHiScoreB=7\n";

// Far beyond any bound of the store's: a call still waiting then waits for the gate, for ever.
constexpr auto kNoAnswer = IniFileStore::kReadWait * 5;

// Runs a call on a thread of its own and says whether it returned in kNoAnswer. A call that did
// not is let go through the gate, so that a failing case ends rather than hangs.
template <class Call> bool returnsInTime(Gate& gate, Call call)
{
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(kNoAnswer) == std::future_status::ready)
        return true;
    gate.open();
    return false;
}

class UnansweringStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend_.setContent(kStored);
        saved_ = std::cerr.rdbuf(err_.rdbuf());
    }
    void TearDown() override
    {
        std::cerr.rdbuf(saved_);
        gate_->open();
    }

    // The disk's own work, but the one step given waits at the gate first.
    IniFileStore::FileWork held(bool read, bool make) const
    {
        IniFileStore::FileWork work = IniFileStore::diskWork();
        if (read)
            work.read = [gate = gate_, disk = work.read](const std::string& path) {
                gate->pass();
                return disk(path);
            };
        if (make)
            work.make = [gate = gate_, disk = work.make](const std::string& path) {
                gate->pass();
                disk(path);
            };
        return work;
    }

    IniFileBackend backend_;
    std::shared_ptr<Gate> gate_ = Gate::make();
    std::stringstream err_;
    std::streambuf* saved_ = nullptr;
};

TEST_F(UnansweringStoreTest, ReadThatDoesNotAnswerGivesDefaultsOnceAndNoSaveAfter)
{
    IniFileStore store(backend_.file(), held(true, false));
    store.Create(kKey);

    int a = -1;
    ASSERT_TRUE(returnsInTime(*gate_, [&] { a = store.ReadInteger("", "HiscoreA", 0); }))
        << "the read waited on the file";
    EXPECT_EQ(a, 0) << "not the default";
    EXPECT_TRUE(store.unanswering());
    EXPECT_NE(err_.str().find(backend_.file() + " did not answer within 2 s when it was read"), std::string::npos)
        << err_.str();

    // The next read gives its default without going to the file: one wait for the user, not one per read.
    int b = -1;
    ASSERT_TRUE(returnsInTime(*gate_, [&] { b = store.ReadInteger("", "HiscoreB", 0); }));
    EXPECT_EQ(b, 0);
    EXPECT_EQ(gate_->arrived(), 1) << "the second read went to the file again";

    // A save would write values this run never read: it is refused, and the file keeps its own.
    std::optional<std::string> error;
    ASSERT_TRUE(returnsInTime(*gate_, [&] { error = store.WriteInteger("", "HiScoreA", 99); }));
    EXPECT_EQ(error, std::optional<std::string>("Failed to set data for 'HiScoreA'"));
    EXPECT_EQ(backend_.content(), kStored);

    // When the file system answers again the held read ends, and changes nothing.
    gate_->open();
    EXPECT_EQ(store.WriteInteger("", "HiScoreB", 99), std::optional<std::string>("Failed to set data for 'HiScoreB'"));
    EXPECT_EQ(backend_.content(), kStored);
}

TEST_F(UnansweringStoreTest, CreateThatDoesNotAnswerLeavesTheFileAlone)
{
    IniFileStore store(backend_.file(), held(false, true));
    ASSERT_TRUE(returnsInTime(*gate_, [&] { store.Create(kKey); })) << "Create waited on the file";
    EXPECT_TRUE(store.unanswering());
    EXPECT_NE(err_.str().find(backend_.file() + " did not answer"), std::string::npos) << err_.str();

    EXPECT_EQ(store.ReadInteger("", "HiscoreA", 0), 0);
    EXPECT_EQ(store.WriteInteger("", "HiScoreA", 99), std::optional<std::string>("Failed to set data for 'HiScoreA'"));
    gate_->open();
    EXPECT_EQ(backend_.content(), kStored);
}

TEST_F(UnansweringStoreTest, FileThatAnswersIsReadAndSavedAsBefore)
{
    // The same held work with the gate open: the seam itself changes nothing.
    gate_->open();
    IniFileStore store(backend_.file(), held(true, true));
    store.Create(kKey);
    EXPECT_EQ(store.ReadInteger("", "HiscoreA", 0), 42);
    EXPECT_FALSE(store.unanswering());
    EXPECT_EQ(store.WriteInteger("", "HiScoreA", 99), std::nullopt);
    EXPECT_EQ(store.ReadInteger("", "HiscoreA", 0), 99);
    EXPECT_EQ(err_.str(), "");
}

}  // namespace
