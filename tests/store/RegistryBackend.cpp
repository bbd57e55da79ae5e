/*
 * Backs the store tests with a real registry key that belongs to one backend object. The
 * constructor creates a uniquely named key under HKEY_CURRENT_USER, stores are opened on its
 * handle, and the destructor closes the handle and deletes the tree. The raw reads and writes go
 * straight to the registry API at kStoreKey below that root, so tests can check a store without
 * relying on its own code.
 */
#include "RegistryBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace quillfin::testing {

namespace {

// Converts unit by unit with no code page, so only ASCII names and text come through unchanged.
std::string narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

std::wstring wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

}  // namespace

std::unique_ptr<StoreBackend> StoreBackend::make()
{
    return std::make_unique<RegistryBackend>();
}

RegistryBackend::RegistryBackend()
{
    static std::atomic<int> serial{0};
    // The serial keeps two backends apart when one process makes them within the same clock tick.
    rootPath_ = L"Software\\QuillfinTest-" + std::to_wstring(GetCurrentProcessId()) + L"-"
                + std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++serial);
    DWORD disposition = 0;
    const LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, rootPath_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_ALL_ACCESS, nullptr, &root_, &disposition);
    // RegCreateKeyExW also succeeds on a key that already exists, so the disposition has to be
    // checked too.
    if (status != ERROR_SUCCESS || disposition != REG_CREATED_NEW_KEY)
        ADD_FAILURE() << "no fresh throwaway key";
}

RegistryBackend::~RegistryBackend()
{
    if (root_ != nullptr)
        RegCloseKey(root_);
    RegDeleteTreeW(HKEY_CURRENT_USER, rootPath_.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, rootPath_.c_str());
}

std::unique_ptr<store::HiScoreStore> RegistryBackend::open()
{
    return std::make_unique<store::RegistryStore>(root_);
}

// Creates the key if it is missing; the caller must close the returned handle.
HKEY RegistryBackend::storeKey()
{
    HKEY key = nullptr;
    EXPECT_EQ(
        RegCreateKeyExW(root_, kStoreKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    return key;
}

void RegistryBackend::putRaw(const std::string& name, DWORD type, const void* data, DWORD bytes)
{
    const HKEY key = storeKey();
    EXPECT_EQ(RegSetValueExW(key, wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS);
    RegCloseKey(key);
}

void RegistryBackend::putText(const std::string& name, const std::string& text)
{
    // Another program's value replaces ours whatever the case of its name.
    const HKEY key = storeKey();
    // Setting an existing value would keep its old spelling, so it is deleted first; the result is
    // ignored because there may be none.
    RegDeleteValueW(key, wide(name).c_str());
    RegCloseKey(key);
    const std::wstring w = wide(text);
    // The size counts the NUL: "42" is stored as 6 bytes.
    putRaw(name, REG_SZ, w.c_str(), static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
}

std::map<std::string, std::string> RegistryBackend::values()
{
    std::map<std::string, std::string> out;
    HKEY key = nullptr;
    // Opens without creating, so looking at a missing key yields an empty map and leaves it
    // missing.
    if (RegOpenKeyExW(root_, kStoreKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return out;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        std::vector<wchar_t> data(1024);
        DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        DWORD type = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes)
            != ERROR_SUCCESS)
            break;
        // The length comes from the byte count because stored text may lack a NUL; trailing NULs
        // are then stripped.
        std::wstring text(data.data(), bytes / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        out[narrow(std::wstring(name, nameLength))] = type == REG_SZ ? narrow(text) : "<not text>";
    }
    RegCloseKey(key);
    return out;
}

std::pair<DWORD, DWORD> RegistryBackend::typeAndSize(const std::string& name)
{
    const HKEY key = storeKey();
    DWORD type = 0;
    DWORD bytes = 0;
    EXPECT_EQ(RegQueryValueExW(key, wide(name).c_str(), nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
    RegCloseKey(key);
    return {type, bytes};
}

// A key that lasts only until the session ends cannot hold one that lasts for good.
void RegistryBackend::blockKey()
{
    HKEY key = nullptr;
    // Works only before the store's key exists: an existing Software key would just be opened and
    // stay non-volatile.
    ASSERT_EQ(
        RegCreateKeyExW(root_, L"Software", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

void RegistryBackend::unblockKey()
{
    ASSERT_EQ(RegDeleteTreeW(root_, L"Software"), ERROR_SUCCESS);
    RegDeleteKeyW(root_, L"Software");
}

}  // namespace quillfin::testing
