// The page's own store cases: a browser storage that refuses writes, and one that is not there.
#include "WebStoreBackend.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using quillfin::testing::WebStoreBackend;

namespace {

using Values = std::map<std::string, std::string>;

TEST(WebStoreTest, FullStorageRefusesTheWriteAndKeepsThePreviousValue)
{
    WebStoreBackend backend;
    auto s = backend.open();
    s->Create("Software\\Brenlow\\Quillfin");
    ASSERT_EQ(s->WriteInteger("", "HiScoreA", 12), std::nullopt);

    backend.setFull(true);
    EXPECT_EQ(s->RaiseInteger("", "HiScoreA", 40), "Failed to set data for 'HiScoreA'");
    EXPECT_EQ(s->WriteInteger("", "HiScoreB", 0), "Failed to set data for 'HiScoreB'");
    EXPECT_EQ(backend.values(), (Values{{"HiScoreA", "12"}}));
    EXPECT_EQ(s->ReadInteger("", "HiscoreA", 0), 12);

    // Room again: the next write goes through.
    backend.setFull(false);
    EXPECT_EQ(s->RaiseInteger("", "HiScoreA", 40), std::nullopt);
    EXPECT_EQ(backend.values(), (Values{{"HiScoreA", "40"}}));
}

// A score that does not beat the stored one writes nothing, so a full storage refuses nothing.
TEST(WebStoreTest, ScoreThatDoesNotBeatTheBestIsNoFailureWhenFull)
{
    WebStoreBackend backend;
    backend.putText("HiScoreA", "30");
    auto s = backend.open();
    backend.setFull(true);
    EXPECT_EQ(s->RaiseInteger("", "HiScoreA", 30), std::nullopt);
    EXPECT_EQ(backend.values(), (Values{{"HiScoreA", "30"}}));
}

// The browser's storage switched off: the scores start at 0, as on a first run, and a new best
// is reported as not saved.
TEST(WebStoreTest, WithoutStorageScoresReadAsDefaultsAndWritesAreRefused)
{
    auto s = WebStoreBackend::openWithoutStorage();
    s->Create("Software\\Brenlow\\Quillfin");
    EXPECT_EQ(s->ReadInteger("", "HiscoreA", 0), 0);
    EXPECT_EQ(s->ReadInteger("", "HiscoreB", 9), 9);
    EXPECT_EQ(s->RaiseInteger("", "HiScoreA", 5), "Failed to set data for 'HiScoreA'");
}

}  // namespace
