// MemoryStore: best scores kept in a map in memory, under the same rules as the stores on disk;
// for runs with no platform behind them (tests, scripted replays). Values are decimal text.
#pragma once

#include "store/HiScoreStore.h"

#include <functional>
#include <map>
#include <string>

namespace quillfin::store {

// Only the key itself holds values: a section name is ignored. The map belongs to the caller,
// who may look into it or fill it as another program would; a name keeps the letter case it
// was first written with.
class MemoryStore final : public HiScoreStore {
public:
    explicit MemoryStore(std::map<std::string, std::string>& values) : values_(values) {}

    // Called after every accepted write, with the name as given and the text stored.
    std::function<void(const std::string& ident, const std::string& text)> written;
    // When set, every write is refused with the store's message.
    bool refuseWrites = false;

    void Create(const std::string&) override {}

private:
    std::optional<std::string> readText(const std::string& section, const std::string& ident) const override;
    std::optional<std::string> updateText(const std::string& section, const std::string& ident,
                                          const Change& change) override;

    std::map<std::string, std::string>& values_;
};

}  // namespace quillfin::store
