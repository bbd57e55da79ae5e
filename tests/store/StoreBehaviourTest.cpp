// What every best-score store does, whatever keeps the values: the same cases run against the
// INI file store, in the Windows build against the registry store, and under node against the
// web page's store.
#include "StoreBackend.h"

#include <gtest/gtest.h>

#include <string>

using quillfin::store::HiScoreStore;
using quillfin::testing::StoreBackend;

namespace {

const std::string kKey = "Software\\Brenlow\\Quillfin";
const std::string kCreateKey = "Failed to create key Software\\Brenlow\\Quillfin";

using Values = std::map<std::string, std::string>;

class StoreBehaviourTest : public ::testing::Test {
protected:
    std::unique_ptr<StoreBackend> backend = StoreBackend::make();

    std::unique_ptr<HiScoreStore> created()
    {
        auto s = backend->open();
        s->Create(kKey);
        return s;
    }
};

TEST_F(StoreBehaviourTest, FirstRunCreatesTheKeyWithNoValues)
{
    auto s = created();
    EXPECT_EQ(backend->values(), Values{});
    EXPECT_EQ(s->ReadInteger("", "HiscoreA", 0), 0);
    EXPECT_EQ(s->ReadInteger("", "HiscoreB", 7), 7);

    // Opening again leaves what is stored alone.
    ASSERT_EQ(s->WriteInteger("", "HiScoreA", 12), std::nullopt);
    auto again = created();
    EXPECT_EQ(again->ReadInteger("", "HiscoreA", 0), 12);
    EXPECT_EQ(backend->values(), (Values{{"HiScoreA", "12"}}));
}

TEST_F(StoreBehaviourTest, ReadsTheStoredTextAsAWhole32BitInteger)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},         {"", 0},
        {"abc", 0},         {"12x", 0},
        {" 42", 42},        {"-5", -5},
        {"+7", 7},          {"99999999999", 0},
        {"1500", 1500},     {"2147483647", 2147483647},
        {"2147483648", 0},  {"-2147483648", -2147483647 - 1},
        {"-2147483649", 0}, {"-", 0},
        {"4 2", 0},         {"0x10", 0},
        {"007", 7},
    };
    auto s = created();
    for (const auto& c : cases) {
        backend->putText("HiScoreA", c.text);
        EXPECT_EQ(s->ReadInteger("", "HiscoreA", 0), c.expected) << "stored text '" << c.text << "'";
    }
}

TEST_F(StoreBehaviourTest, NamesMatchWithoutRegardToCase)
{
    auto s = created();
    ASSERT_EQ(s->WriteInteger("", "HiScoreA", 42), std::nullopt);
    EXPECT_EQ(s->ReadInteger("", "HiscoreA", 0), 42);
    EXPECT_EQ(s->ReadInteger("", "HISCOREA", 0), 42);
    EXPECT_EQ(s->ReadInteger("", "HiscoreB", 0), 0);

    // One value, keeping the name it was created with.
    ASSERT_EQ(s->WriteInteger("", "HISCOREA", 43), std::nullopt);
    ASSERT_EQ(s->WriteInteger("", "HiScoreB", -5), std::nullopt);
    EXPECT_EQ(backend->values(), (Values{{"HiScoreA", "43"}, {"HiScoreB", "-5"}}));
}

// A best stored under another letter case (by an older version, or by hand) is the same value:
// it is read, raised and reset under the name it already has, and no second value appears
// beside it that a later read might miss.
TEST_F(StoreBehaviourTest, BestStoredUnderAnotherCaseKeepsItsName)
{
    auto s = created();
    backend->putText("hiscorea", "5");
    EXPECT_EQ(s->ReadInteger("", "HiscoreA", 0), 5);
    ASSERT_EQ(s->RaiseInteger("", "HiScoreA", 7), std::nullopt);
    EXPECT_EQ(backend->values(), (Values{{"hiscorea", "7"}}));

    // The reset, and a value that did not exist yet, which takes the letter case of its write.
    ASSERT_EQ(s->WriteInteger("", "HiScoreA", 0), std::nullopt);
    ASSERT_EQ(s->WriteInteger("", "HiScoreB", 0), std::nullopt);
    EXPECT_EQ(backend->values(), (Values{{"HiScoreB", "0"}, {"hiscorea", "0"}}));
    EXPECT_EQ(created()->ReadInteger("", "HiscoreA", 9), 0);
}

// A game over raises past what the device shows of the stored best; the reset writes 0
// whatever is stored.
TEST_F(StoreBehaviourTest, RaiseWritesOnlyAValueThatBeatsTheStoredOne)
{
    const struct {
        const char* stored;  // nullptr: no value yet
        int raisedTo;
        const char* after;
    } cases[] = {
        {nullptr, 5, "5"},
        {"10", 7, "10"},
        {"10", 10, "10"},
        {"10", 11, "11"},
        {"abc", 3, "3"},
        {"", 0, "0"},
        {"-5", 0, "0"},
        // Beaten is what the player sees: the device shows a stored 1001 as 1, 1500 as 500.
        {"1500", 999, "999"},
        {"1001", 3, "3"},
        {"1001", 1, "1001"},
        {"1500", 501, "501"},
        {"1500", 500, "1500"},
        {"1500", 3, "1500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored ") + (c.stored ? c.stored : "nothing") + ", raised to "
                     + std::to_string(c.raisedTo));
        backend = StoreBackend::make();
        auto s = created();
        if (c.stored)
            backend->putText("HiScoreA", c.stored);
        EXPECT_EQ(s->RaiseInteger("", "HiScoreA", c.raisedTo), std::nullopt);
        EXPECT_EQ(backend->values(), (Values{{"HiScoreA", c.after}}));
    }

    auto s = created();
    backend->putText("HiScoreA", "900");
    ASSERT_EQ(s->WriteInteger("", "HiScoreA", 0), std::nullopt);
    EXPECT_EQ(backend->values(), (Values{{"HiScoreA", "0"}}));
}

// Two copies of the program, each with its own store object on the same key.
TEST_F(StoreBehaviourTest, TwoCopiesKeepEachOthersValues)
{
    auto first = created();
    auto second = created();
    ASSERT_EQ(first->WriteInteger("", "HiScoreA", 10), std::nullopt);
    ASSERT_EQ(second->WriteInteger("", "HiScoreB", 20), std::nullopt);
    ASSERT_EQ(second->RaiseInteger("", "HiScoreA", 50), std::nullopt);
    ASSERT_EQ(first->RaiseInteger("", "HiScoreA", 30), std::nullopt);
    EXPECT_EQ(backend->values(), (Values{{"HiScoreA", "50"}, {"HiScoreB", "20"}}));
}

TEST_F(StoreBehaviourTest, KeyThatCannotBeMadeIsReportedOnWriteAndRetried)
{
    if (!backend->keyCanFail())
        GTEST_SKIP() << "this storage has no key of its own to make";
    backend->blockKey();
    auto s = created();  // not reported
    EXPECT_EQ(s->ReadInteger("", "HiscoreA", 3), 3);
    EXPECT_EQ(s->WriteInteger("", "HiScoreA", 5), kCreateKey);
    EXPECT_EQ(s->RaiseInteger("", "HiScoreA", 5), kCreateKey);

    backend->unblockKey();
    EXPECT_EQ(s->WriteInteger("", "HiScoreA", 5), std::nullopt);
    EXPECT_EQ(s->ReadInteger("", "HiscoreA", 0), 5);
}

TEST_F(StoreBehaviourTest, ValueNameTheStorageCannotHoldIsRefused)
{
    if (!backend->namesHaveALimit())
        GTEST_SKIP() << "this storage holds a name of any length";
    auto s = created();
    ASSERT_EQ(s->WriteInteger("", "HiScoreA", 1), std::nullopt);
    const std::string huge(20000, 'x');
    EXPECT_EQ(s->WriteInteger("", huge, 2), "Failed to set data for '" + huge + "'");
    EXPECT_EQ(backend->values(), (Values{{"HiScoreA", "1"}}));
}

}  // namespace
