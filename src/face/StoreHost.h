// StoreHost: the device's best-score calls (game::Host's store*) carried out on a per-user
// HiScoreStore, the values straight under its key; every frontend's host derives from it.
#pragma once

#include "game/Host.h"
#include "store/HiScoreStore.h"

#include <optional>
#include <string>

namespace quillfin::face {

// The rules are the store's own (HiScoreStore); this only says where the device's calls go.
class StoreHost : public game::Host {
public:
    // The per-user store the best scores go to (the program's settings live in it too), as
    // long as the host.
    virtual store::HiScoreStore& store() = 0;

    void storeCreate(const std::string& key) override { store().Create(key); }
    int storeReadInteger(const std::string& ident, int def) override { return store().ReadInteger({}, ident, def); }
    std::optional<std::string> storeWriteInteger(const std::string& ident, int value) override
    {
        return store().WriteInteger({}, ident, value);
    }
    // Other copies of the program (another process, another tab of the site) share the store:
    // a best score one of them stored meanwhile is never lowered.
    std::optional<std::string> storeRaiseInteger(const std::string& ident, int value) override
    {
        return store().RaiseInteger({}, ident, value);
    }
};

}  // namespace quillfin::face
