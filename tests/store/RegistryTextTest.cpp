// The registry's two-call reading over a registry in memory: odd sizes, values that change
// between the calls, and values too large to be a best score, on any platform.
#include "store/RegistryText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using quillfin::store::RegistryText;

namespace {

// A stored value, as the registry answers for it: its type and bytes, which may be replaced
// after each query to play another program writing meanwhile.
struct StandInValue {
    bool exists = true;
    RegistryText::Type type = RegistryText::Type::Text;
    std::vector<std::uint8_t> bytes;
    std::vector<std::vector<std::uint8_t>> later;  // what the value becomes after each query
    int queries = 0;

    RegistryText::Status query(RegistryText::Type& t, std::uint8_t* data, std::uint32_t& size)
    {
        ++queries;
        const std::vector<std::uint8_t> now = bytes;
        if (!later.empty()) {
            bytes = later.front();
            later.erase(later.begin());
        }
        if (!exists)
            return RegistryText::Status::Missing;
        t = type;
        const auto need = static_cast<std::uint32_t>(now.size());
        if (data == nullptr) {
            size = need;
            return RegistryText::Status::Ok;
        }
        if (size < need) {
            size = need;
            return RegistryText::Status::MoreData;
        }
        if (need != 0)
            std::memcpy(data, now.data(), need);
        size = need;
        return RegistryText::Status::Ok;
    }
};

std::vector<std::uint8_t> utf16(const std::u16string& text, bool nul = true, std::size_t cut = 0)
{
    std::vector<std::uint8_t> out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xff));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    if (nul)
        out.insert(out.end(), {0, 0});
    out.resize(out.size() - cut);
    return out;
}

std::optional<std::string> readOf(StandInValue& v)
{
    return RegistryText::read([&](auto& type, auto* data, auto& bytes) { return v.query(type, data, bytes); });
}

TEST(RegistryTextTest, ReadsWhatTheRegistryHolds)
{
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::optional<std::string> reads;
    } cases[] = {
        {"text with its NUL", utf16(u"512"), "512"},
        {"text without a NUL", utf16(u"512", false), "512"},
        {"empty", {}, ""},
        {"1 byte: half a character", utf16(u"7", false, 1), ""},
        {"3 bytes", utf16(u"42", false, 1), "4"},
        {"5 bytes", utf16(u"421", false, 1), "42"},
        {"a NUL inside ends the text", utf16(u"12\u00003"), "12"},
        {"not ASCII stays invalid", utf16(u"1\u00e92"), "1?2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandInValue v;
        v.bytes = c.bytes;
        EXPECT_EQ(readOf(v), c.reads);
        EXPECT_LE(v.queries, 2);
    }
}

TEST(RegistryTextTest, MissingOtherTypesAndHugeValuesReadAsNothing)
{
    StandInValue missing;
    missing.exists = false;
    EXPECT_EQ(readOf(missing), std::nullopt);

    StandInValue number;
    number.type = RegistryText::Type::Other;
    number.bytes = {77, 0, 0, 0};
    EXPECT_EQ(readOf(number), std::nullopt);

    StandInValue huge;
    huge.bytes.assign(RegistryText::kMaxBytes + 1, '1');
    EXPECT_EQ(readOf(huge), std::nullopt);
    EXPECT_EQ(huge.queries, 1) << "nothing is allocated for a value too large to be a best";
}

// Another program may rewrite the value between the size and the data.
TEST(RegistryTextTest, AValueThatChangesBetweenTheCallsIsReadAgainOrGivenUp)
{
    StandInValue grows;
    grows.bytes = utf16(u"9");
    grows.later = {utf16(u"1234")};
    EXPECT_EQ(readOf(grows), "1234");

    // One that grows at every query never holds still: the reading ends all the same.
    StandInValue restless;
    restless.bytes = utf16(u"1");
    for (int i = 2; i < 40; ++i)
        restless.later.push_back(utf16(std::u16string(static_cast<std::size_t>(i), u'1')));
    EXPECT_EQ(readOf(restless), std::nullopt);
    EXPECT_LE(restless.queries, RegistryText::kMaxQueries + 1);
}

}  // namespace
