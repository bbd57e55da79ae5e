// MemoryStore: best scores kept in a map in memory, under the same rules as the stores on disk;
// for runs with no platform behind them (tests, scripted replays). Values are decimal text.
#pragma once

#include "store/FlatStore.h"

#include <functional>
#include <map>
#include <string>

namespace quillfin::store {

// The map belongs to the caller, who may look into it or fill it as another program would,
// names that differ only in letter case included; it reads as any flat list of values does
// (FlatStore).
class MemoryStore final : public FlatStore {
public:
    explicit MemoryStore(std::map<std::string, std::string>& values) : values_(values) {}

    // Called after every accepted write, with the name it is stored under and the text stored.
    std::function<void(const std::string& name, const std::string& text)> written;
    // When set, every write is refused with the store's message.
    bool refuseWrites = false;

private:
    std::vector<std::string> names() const override;
    std::optional<std::string> textOf(const std::string& name) const override;
    bool store(const std::string& name, const std::string& text) override;
    void erase(const std::string& name) override;

    std::map<std::string, std::string>& values_;
};

}  // namespace quillfin::store
