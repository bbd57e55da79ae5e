// StoreBackend: a throwaway home for one best-score store under test, and a look at its raw
// contents from outside the store. One implementation per platform's store.
#pragma once

#include "store/HiScoreStore.h"

#include <map>
#include <memory>
#include <string>

namespace quillfin::testing {

class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    // A new store object on the throwaway location (nothing there before the first Create).
    virtual std::unique_ptr<store::HiScoreStore> open() = 0;
    // Puts text under name in the key itself, as another program would.
    virtual void putText(const std::string& name, const std::string& text) = 0;
    // Every value of the key itself: names in their stored letter case, and their text.
    virtual std::map<std::string, std::string> values() = 0;
    // Whether the storage has a key of its own that can fail to be made; where it has,
    // blockKey() makes it impossible to create and unblockKey() possible again.
    virtual bool keyCanFail() const { return true; }
    virtual void blockKey() = 0;
    virtual void unblockKey() = 0;
    // Whether some value names are too long for the storage to hold.
    virtual bool namesHaveALimit() const { return true; }

    // The backend of the store this platform's program uses.
    static std::unique_ptr<StoreBackend> make();
};

}  // namespace quillfin::testing
