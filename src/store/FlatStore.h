// FlatStore: a store whose values are one flat list of named texts (the page's browser storage,
// a map in memory), where two names that differ only in letter case can both exist. Values are
// decimal text; the thread is the owner's.
#pragma once

#include "store/HiScoreStore.h"

#include <optional>
#include <string>
#include <vector>

namespace quillfin::store {

// The one reading of such a list, as the INI file has it: names match without regard to letter
// case, copies that agree read as their text, copies that disagree read as unreadable (no one of
// them can be trusted), and a write leaves exactly one value under the name, keeping the
// letter case of the first copy. A section name is ignored: only the key itself holds values.
// The list itself is the storage's, reached through the calls below; nothing is cached.
class FlatStore : public HiScoreStore {
public:
    void Create(const std::string&) override {}

protected:
    // Every name in the list, in its stored letter case and the storage's own order.
    virtual std::vector<std::string> names() const = 0;
    // The text under exactly this name; nothing when there is none.
    virtual std::optional<std::string> textOf(const std::string& name) const = 0;
    // Stores text under exactly this name; false when the storage refuses it.
    virtual bool store(const std::string& name, const std::string& text) = 0;
    // Takes the value under exactly this name out of the list.
    virtual void erase(const std::string& name) = 0;

private:
    std::vector<std::string> copiesOf(const std::string& ident) const;
    std::optional<std::string> agreedText(const std::vector<std::string>& copies) const;

    std::optional<std::string> readText(const std::string& section, const std::string& ident) const final;
    std::optional<std::string> updateText(const std::string& section, const std::string& ident,
                                          const Change& change) final;
};

}  // namespace quillfin::store
