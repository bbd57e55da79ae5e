// A flat list of named values (the page's browser storage, the map in memory) where names that
// differ only in letter case can both exist: one reading of them, and writes that leave one.
#include "store/MemoryStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using quillfin::store::HiScoreStore;
using quillfin::store::MemoryStore;

namespace {

using Values = std::map<std::string, std::string>;

struct ReadCase {
    const char* what;
    Values stored;
    int expected;  // ReadInteger("HiScoreA") with a default of -1
};

}  // namespace

TEST(FlatStoreTest, CopiesReadAsOneValueOnlyWhenTheyAgree)
{
    const ReadCase cases[] = {
        {"one copy in another case", {{"hiscorea", "5"}}, 5},
        {"copies that agree", {{"HiScoreA", "7"}, {"HISCOREA", "7"}}, 7},
        {"copies that disagree", {{"HiScoreA", "7"}, {"hiscorea", "9"}}, -1},
        {"one of three disagrees", {{"HiScoreA", "7"}, {"HISCOREA", "7"}, {"hiscorea", "8"}}, -1},
        {"a copy that is no number", {{"HiScoreA", "7"}, {"hiscorea", "x"}}, -1},
        {"another name alone", {{"HiScoreB", "3"}}, -1},
    };
    for (const ReadCase& c : cases) {
        Values values = c.stored;
        const MemoryStore store(values);
        EXPECT_EQ(store.ReadInteger("", "HiScoreA", -1), c.expected) << c.what;
        EXPECT_EQ(values, c.stored) << c.what << ": a read changes nothing";
    }
}

// Reset writes 0 over both: afterwards exactly one value is left, under the first copy's name,
// and the other names are untouched.
TEST(FlatStoreTest, WriteOverDisagreeingCopiesLeavesExactlyOne)
{
    Values values{{"HiScoreA", "7"}, {"hiscorea", "9"}, {"HISCOREA", "7"}, {"HiScoreB", "3"}};
    MemoryStore store(values);
    EXPECT_EQ(store.WriteInteger("", "HiScoreA", 0), std::nullopt);
    EXPECT_EQ(values, (Values{{"HISCOREA", "0"}, {"HiScoreB", "3"}}));
    EXPECT_EQ(store.ReadInteger("", "hiscorea", -1), 0);
}

// Disagreeing copies are unreadable, and an unreadable best is beaten by any score.
TEST(FlatStoreTest, RaiseBeatsDisagreeingCopiesAndLeavesOne)
{
    Values values{{"HiScoreA", "700"}, {"hiscorea", "900"}};
    MemoryStore store(values);
    EXPECT_EQ(store.RaiseInteger("", "HiScoreA", 1), std::nullopt);
    EXPECT_EQ(values, (Values{{"HiScoreA", "1"}}));
}

TEST(FlatStoreTest, RefusedWriteLeavesEveryCopy)
{
    const Values before{{"HiScoreA", "7"}, {"hiscorea", "9"}};
    Values values = before;
    MemoryStore store(values);
    store.refuseWrites = true;
    EXPECT_EQ(store.WriteInteger("", "HiScoreA", 0), HiScoreStore::setDataError("HiScoreA"));
    EXPECT_EQ(values, before);
}
