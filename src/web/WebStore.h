// WebStore: the best scores in the browser's storage, through the page's store object (the
// page's Store: count(), name(i) -> string or null, get(name) -> string or null, set(name,
// text) -> false when the browser refuses, remove(name)). Values are decimal text; the page's
// one thread.
#pragma once

#include "store/FlatStore.h"

#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

namespace quillfin::web {

// The storage is the site's, with nothing else in it: only the key itself holds values, and
// there is no key to make. How its names read (letter case, copies that disagree) and which
// score beats the stored best are the store's rules (FlatStore, HiScoreStore); this class only
// lists, reads, writes and removes.
class WebStore final : public store::FlatStore {
public:
    // storage: the page's store object; null or undefined when the browser keeps none, where
    // every value reads as missing and every write is refused.
    explicit WebStore(emscripten::val storage) : storage_(std::move(storage)) {}

private:
    bool present() const { return !storage_.isNull() && !storage_.isUndefined(); }

    std::vector<std::string> names() const override;
    std::optional<std::string> textOf(const std::string& name) const override;
    bool store(const std::string& name, const std::string& text) override;
    void erase(const std::string& name) override;

    emscripten::val storage_;
};

}  // namespace quillfin::web
