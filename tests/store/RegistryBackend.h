// RegistryBackend: a throwaway key below HKEY_CURRENT_USER\Software holding one registry store,
// for the store tests. The key and everything below it go when the backend does.
#pragma once

#include "StoreBackend.h"

#include "store/RegistryStore.h"

namespace quillfin::testing {

class RegistryBackend final : public StoreBackend {
public:
    RegistryBackend();
    ~RegistryBackend() override;

    std::unique_ptr<store::HiScoreStore> open() override;
    void putText(const std::string& name, const std::string& text) override;
    std::map<std::string, std::string> values() override;
    void blockKey() override;
    void unblockKey() override;

    // Puts raw data of any type under name in the store's key.
    void putRaw(const std::string& name, DWORD type, const void* data, DWORD bytes);
    // Type and size in bytes of the stored value, as the registry reports them.
    std::pair<DWORD, DWORD> typeAndSize(const std::string& name);

    // The throwaway key's path below HKEY_CURRENT_USER, and the key the store uses below it.
    const std::wstring& rootPath() const { return rootPath_; }
    static constexpr const wchar_t* kStoreKey = L"Software\\Brenlow\\Quillfin";

private:
    HKEY storeKey();

    std::wstring rootPath_;
    HKEY root_ = nullptr;
};

}  // namespace quillfin::testing
