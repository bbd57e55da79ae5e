// WebStoreBackend: a throwaway storage for the page's store under node, as the browser's own
// is to the page: names are kept exactly as written (the browser's storage tells "HiScoreA"
// and "hiscorea" apart), and a write may be refused (storage full). The storage goes with the
// backend; the program's one thread.
#pragma once

#include "StoreBackend.h"

#include <emscripten/val.h>

namespace quillfin::testing {

class WebStoreBackend final : public StoreBackend {
public:
    WebStoreBackend();

    std::unique_ptr<store::HiScoreStore> open() override;
    void putText(const std::string& name, const std::string& text) override;
    std::map<std::string, std::string> values() override;
    // The browser's storage belongs to the site: there is no key that could fail to be made.
    bool keyCanFail() const override { return false; }
    void blockKey() override {}
    void unblockKey() override {}
    // A name takes room like any text: none is too long until the storage is full.
    bool namesHaveALimit() const override { return false; }

    // Every write refused from now on, as a full storage does, or accepted again.
    void setFull(bool full);
    // The page's store over no storage at all (the browser's storage switched off).
    static std::unique_ptr<store::HiScoreStore> openWithoutStorage();

private:
    emscripten::val storage_;
};

}  // namespace quillfin::testing
