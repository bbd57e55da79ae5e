/*
 * Backs the page's WebStore with an in-memory JavaScript Map that tests fill, read and block from
 * C++. Each backend makes one such object and hands it to the stores it opens, so a store's writes
 * show up in values() and text from putText() is there for the store to read.
 */
#include "WebStoreBackend.h"

#include "web/WebStore.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

using EmVal = emscripten::EM_VAL;

// The page's store object over a storage with the browser's rules: count(), name(i), get(name),
// set(name, text), false while full, and remove(name); put(name, text) stores as another
// program would.
// clang-format off
EM_JS(EmVal, quillfin_make_test_storage, (), {
    const items = new Map();
    const storage = {
        full: false,
        count: function() { return items.size; },
        name: function(i) { return i >= 0 && i < items.size ? Array.from(items.keys())[i] : null; },
        get: function(name) { return items.has(name) ? items.get(name) : null; },
        set: function(name, text) {
            // Checked before the Map is touched, so a refused overwrite leaves the old text in
            // place.
            if (storage.full)
                return false;
            items.set(String(name), String(text));
            return true;
        },
        remove: function(name) { items.delete(String(name)); },
        put: function(name, text) { items.set(String(name), String(text)); },
    };
    return Emval.toHandle(storage);
});
// clang-format on

namespace quillfin::testing {

using emscripten::val;

// The base class's factory is defined here, so linking this file is what picks the backend; a
// second definition in the same program would clash.
std::unique_ptr<StoreBackend> StoreBackend::make()
{
    return std::make_unique<WebStoreBackend>();
}

// toHandle() returns a handle that already counts as one reference; take_ownership adopts it, so
// the val's destructor releases it.
WebStoreBackend::WebStoreBackend() : storage_(val::take_ownership(quillfin_make_test_storage())) {}

std::unique_ptr<store::HiScoreStore> WebStoreBackend::open()
{
    return std::make_unique<web::WebStore>(storage_);
}

void WebStoreBackend::putText(const std::string& name, const std::string& text)
{
    // Unlike set, put ignores the full flag.
    storage_.call<void>("put", name, text);
}

std::map<std::string, std::string> WebStoreBackend::values()
{
    std::map<std::string, std::string> all;
    const int count = storage_.call<int>("count");
    for (int i = 0; i < count; ++i) {
        const std::string name = storage_.call<std::string>("name", i);
        all[name] = storage_.call<std::string>("get", name);
    }
    return all;
}

void WebStoreBackend::setFull(bool full)
{
    storage_.set("full", full);
}

std::unique_ptr<store::HiScoreStore> WebStoreBackend::openWithoutStorage()
{
    return std::make_unique<web::WebStore>(val::null());
}

}  // namespace quillfin::testing
