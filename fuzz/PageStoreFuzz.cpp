// Any list of stored names and texts, as the browser's storage can hold them for the page (names
// that differ only in letter case included), through the page's store rules: every read is the
// one value the copies agree on or unreadable, a write leaves exactly one copy and every other
// name as it was, a refused write changes nothing, and a raise writes exactly when it beats.
// Input: lines "name=text" (the storage, in its order), then a line "!" for a storage that
// refuses writes; the last line is the value to raise to.
#include "store/FlatStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using quillfin::store::HiScoreStore;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// The browser's storage in memory: exact names, one value each, kept in the order they came;
// full (refusing every write) when told.
class ListStorage final : public quillfin::store::FlatStore {
public:
    Entries entries;
    bool full = false;

private:
    std::vector<std::string> names() const override
    {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(e.first);
        return out;
    }
    std::optional<std::string> textOf(const std::string& name) const override
    {
        for (const auto& e : entries) {
            if (e.first == name)
                return e.second;
        }
        return std::nullopt;
    }
    bool store(const std::string& name, const std::string& text) override
    {
        if (full)
            return false;
        for (auto& e : entries) {
            if (e.first == name) {
                e.second = text;
                return true;
            }
        }
        entries.emplace_back(name, text);
        return true;
    }
    void erase(const std::string& name) override
    {
        std::erase_if(entries, [&](const auto& e) { return e.first == name; });
    }
};

// The text the copies of ident agree on; nothing when there are none or they disagree.
std::optional<std::string> agreed(const Entries& entries, const std::string& ident)
{
    std::optional<std::string> text;
    for (const auto& [name, value] : entries) {
        if (!HiScoreStore::sameName(name, ident))
            continue;
        if (text && *text != value)
            return std::nullopt;
        text = value;
    }
    return text;
}

Entries others(const Entries& entries, const std::string& ident)
{
    Entries out;
    for (const auto& e : entries) {
        if (!HiScoreStore::sameName(e.first, ident))
            out.push_back(e);
    }
    return out;
}

std::size_t copies(const Entries& entries, const std::string& ident)
{
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [&](const auto& e) { return HiScoreStore::sameName(e.first, ident); }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    ListStorage store;
    const int raiseTo = HiScoreStore::parseInteger(lines.back()).value_or(0);
    lines.pop_back();
    for (const std::string& line : lines) {
        if (line == "!") {
            store.full = true;
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string name = line.substr(0, eq);
        const std::string text = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        // The browser's storage holds one value per exact name: a later one replaces it.
        const auto it =
            std::find_if(store.entries.begin(), store.entries.end(), [&](const auto& e) { return e.first == name; });
        if (it != store.entries.end())
            it->second = text;
        else
            store.entries.emplace_back(name, text);
    }
    const Entries before = store.entries;

    for (const char* ident : {"HiScoreA", "HiScoreB", "hiscorea", "Volume"}) {
        const std::optional<std::string> text = agreed(before, ident);
        const std::optional<int> number = text ? HiScoreStore::parseInteger(*text) : std::nullopt;
        check(store.ReadInteger("", ident, -7) == number.value_or(-7),
              "a read is the number the copies agree on, else the default");
    }
    check(store.entries == before, "reading changes nothing");

    // The raise of a finished game.
    const bool beats = HiScoreStore::beats(raiseTo, agreed(before, "HiScoreA"));
    const std::optional<std::string> raiseError = store.RaiseInteger("", "HiScoreA", raiseTo);
    if (store.full || !beats) {
        check(raiseError.has_value() == (store.full && beats), "only a raise that writes can be refused");
        check(store.entries == before, "a raise that stores nothing changes nothing");
    } else {
        check(!raiseError, "a raise into storage with room succeeds");
        check(copies(store.entries, "HiScoreA") == 1, "a raise leaves exactly one copy");
        check(store.ReadInteger("", "HISCOREA", -7) == raiseTo, "a raise reads back");
        check(others(store.entries, "HiScoreA") == others(before, "HiScoreA"), "a raise keeps every other name");
    }

    // The Reset's write of 0 to both best scores.
    const Entries beforeReset = store.entries;
    const std::optional<std::string> errorA = store.WriteInteger("", "HiScoreA", 0);
    const std::optional<std::string> errorB = store.WriteInteger("", "hiscoreb", 0);
    if (store.full) {
        check(errorA && errorB, "a full storage refuses the reset");
        check(store.entries == beforeReset, "a refused reset changes nothing");
        return 0;
    }
    check(!errorA && !errorB, "a reset into storage with room succeeds");
    for (const char* ident : {"HiScoreA", "HiScoreB"}) {
        check(copies(store.entries, ident) == 1, "a reset leaves exactly one copy");
        check(store.ReadInteger("", ident, -7) == 0, "a reset reads back as 0");
    }
    check(others(others(store.entries, "HiScoreA"), "HiScoreB") == others(others(beforeReset, "HiScoreA"), "HiScoreB"),
          "a reset keeps every other name");
    return 0;
}
