// What the header check lets through to SDL, and what it refuses before anything is decoded.
#include "policy/WaveCheck.h"

#include "policy/WaveCheckCases.h"

#include <gtest/gtest.h>

#include <string>

using quillfin::policy::WaveCheck;
using namespace quillfin::policy::test;

namespace {

WaveCheck::Result check(const std::string& bytes)
{
    return WaveCheck::check(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

class WaveCheckTable : public ::testing::TestWithParam<Case> {};

TEST_P(WaveCheckTable, TakesPlainShortSoundsAndRefusesTheRest)
{
    const Case& c = GetParam();
    const WaveCheck::Result r = check(c.bytes);
    EXPECT_EQ(r.ok, c.ok) << r.reason;
    if (c.ok) {
        EXPECT_EQ(r.lengthMs, c.lengthMs);
    } else {
        EXPECT_NE(r.reason.find(c.reasonHas), std::string::npos) << r.reason;
    }
}

INSTANTIATE_TEST_SUITE_P(WaveFiles, WaveCheckTable, ::testing::ValuesIn(kCases));

TEST(WaveCheckTest, RefusesAFileLargerThanTheBoundWithoutLookingAtIt)
{
    // Only the size is read: the bytes behind the pointer are never touched.
    const auto r = WaveCheck::check(reinterpret_cast<const unsigned char*>(kFine.data()), WaveCheck::kMaxFileBytes + 1);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("bytes"), std::string::npos) << r.reason;
}

TEST(WaveCheckTest, EveryCutOfAGoodFileIsRefusedOrTakenShorter)
{
    // No prefix of a good file may read past its end (ASan watches) or claim more sound.
    for (std::size_t n = 0; n <= kFine.size(); ++n) {
        const std::string cut = kFine.substr(0, n);
        std::vector<unsigned char> exact(cut.begin(), cut.end());
        const auto r = WaveCheck::check(exact.data(), exact.size());
        if (r.ok) {
            EXPECT_LE(r.dataBytes, n);
        }
        EXPECT_EQ(r.ok, n == kFine.size()) << "cut to " << n << " bytes";
    }
}

TEST(WaveCheckTest, SaysWhereTheSoundIsAndHowItIsEncoded)
{
    // The decoders read the samples from here: past every chunk before them, with an
    // extensible format's own encoding.
    const std::string sound(882, '\x7f');
    const std::string lead = chunk("LIST", "INFOsome") + chunk("fmt ", fmt16(44100)) + chunk("odd ", "x");
    const std::string file = riff(lead + chunk("data", sound));
    const WaveCheck::Result r = check(file);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.encoding, 1);
    EXPECT_EQ(r.dataOffset, 12 + lead.size() + 8);
    EXPECT_EQ(file.substr(r.dataOffset, r.dataBytes), sound);

    const WaveCheck::Result e = check(extensible(3, 32, 480));
    ASSERT_TRUE(e.ok) << e.reason;
    EXPECT_EQ(e.encoding, 3);
}

}  // namespace
