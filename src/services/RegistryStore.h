// RegistryStore: the best scores in the Windows registry, text values (REG_SZ) under one key
// below a root key; values are the decimal text of 32-bit integers.
#pragma once

#include "services/HiScoreStore.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace quillfin::services {

// The registry matches names without regard to case and writes each value whole, so a save
// touches only its own value. Every call opens its own handle below the root and closes it.
class RegistryStore final : public HiScoreStore {
public:
    // The program's root: the current user's hive.
    static HKEY currentUser() { return HKEY_CURRENT_USER; }

    // The key is made below root, which stays open for the store's lifetime (a predefined
    // key, or one the caller owns).
    explicit RegistryStore(HKEY root) : root_(root) {}

    void Create(const std::string& key) override;
    int ReadInteger(const std::string& section, const std::string& ident, int def) const override;
    std::optional<std::string> WriteInteger(const std::string& section, const std::string& ident, int value) override;
    std::optional<std::string> RaiseInteger(const std::string& section, const std::string& ident, int value) override;

private:
    std::string keyOf(const std::string& section) const;

    HKEY root_;
    std::string key_;
};

}  // namespace quillfin::services
