// WebStore: the best scores in the browser's storage, through the page's store object (the
// page's Store: count(), name(i) -> string or null, get(name) -> string or null, set(name,
// text) -> false when the browser refuses). Values are decimal text; the page's one thread.
#pragma once

#include "store/HiScoreStore.h"

#include <emscripten/val.h>

#include <optional>
#include <string>

namespace quillfin::web {

// Only the key itself holds values: the storage is the site's, with nothing else in it, so a
// section name is ignored and there is no key to make. The reading of numbers, the matching of
// names without regard to letter case and which score beats the stored best are the store's
// rules (HiScoreStore); this class only finds, reads and writes.
class WebStore final : public store::HiScoreStore {
public:
    // storage: the page's store object; null or undefined when the browser keeps none, where
    // every value reads as missing and every write is refused.
    explicit WebStore(emscripten::val storage) : storage_(std::move(storage)) {}

    void Create(const std::string&) override {}

private:
    // The name the value is stored under, in its stored letter case; nothing when missing.
    std::optional<std::string> storedName(const std::string& ident) const;
    std::optional<std::string> textUnder(const std::string& name) const;

    std::optional<std::string> readText(const std::string& section, const std::string& ident) const override;
    std::optional<std::string> updateText(const std::string& section, const std::string& ident,
                                          const Change& change) override;

    emscripten::val storage_;
};

}  // namespace quillfin::web
