#include "store/RegistryStore.h"

#include "store/RegistryText.h"

#include <cstdint>
#include <iostream>

namespace quillfin::store {

namespace {

std::wstring wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

class Key {
public:
    ~Key()
    {
        if (handle_ != nullptr)
            RegCloseKey(handle_);
    }
    HKEY* out() { return &handle_; }
    HKEY get() const { return handle_; }

private:
    HKEY handle_ = nullptr;
};

bool createKey(HKEY root, const std::string& path, Key& key)
{
    return RegCreateKeyExW(root, wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           key.out(), nullptr)
           == ERROR_SUCCESS;
}

// The value's text; nothing when it is missing or not text. A REG_EXPAND_SZ value is read as
// it stands, without expansion.
std::optional<std::string> valueText(HKEY key, const std::string& ident)
{
    const std::wstring name = wide(ident);
    return RegistryText::read([&](RegistryText::Type& type, std::uint8_t* data, std::uint32_t& bytes) {
        DWORD kind = 0;
        DWORD size = bytes;
        const LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &kind, data, &size);
        type = kind == REG_SZ || kind == REG_EXPAND_SZ ? RegistryText::Type::Text : RegistryText::Type::Other;
        bytes = size;
        if (status == ERROR_SUCCESS)
            return RegistryText::Status::Ok;
        return status == ERROR_MORE_DATA ? RegistryText::Status::MoreData : RegistryText::Status::Missing;
    });
}

// Serialises the read and the write of an update against other copies of the program. The
// wait is the store's bound: a holder that never lets go (a stopped process) costs one refused
// save, not a frozen window.
class UpdateGuard {
public:
    UpdateGuard() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\Brenlow.Quillfin.HiScoreStore"))
    {
        if (mutex_ == nullptr)
            return;
        const DWORD got = WaitForSingleObject(mutex_, static_cast<DWORD>(HiScoreStore::kLockWait.count()));
        held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
        busy_ = got == WAIT_TIMEOUT;
    }
    ~UpdateGuard()
    {
        if (held_)
            ReleaseMutex(mutex_);
        if (mutex_ != nullptr)
            CloseHandle(mutex_);
    }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

    // Another copy held the lock for the whole wait.
    bool busy() const { return busy_; }

private:
    HANDLE mutex_;
    bool held_ = false;
    bool busy_ = false;
};

}  // namespace

std::string RegistryStore::keyOf(const std::string& section) const
{
    return section.empty() ? key_ : key_ + "\\" + section;
}

void RegistryStore::Create(const std::string& key)
{
    key_ = key;
    // Not reported: the writes of this run make the key again, and say so if they fail.
    Key handle;
    createKey(root_, key_, handle);
}

std::optional<std::string> RegistryStore::readText(const std::string& section, const std::string& ident) const
{
    Key key;
    if (RegOpenKeyExW(root_, wide(keyOf(section)).c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return std::nullopt;
    return valueText(key.get(), ident);
}

std::optional<std::string> RegistryStore::updateText(const std::string& section, const std::string& ident,
                                                     const Change& change)
{
    const UpdateGuard guard;
    if (guard.busy()) {
        std::cerr << "quillfin: another copy of the program held the best-score lock for "
                  << HiScoreStore::kLockWait.count() << " ms; the save was given up" << std::endl;
        return setDataError(ident);
    }
    Key key;
    if (!createKey(root_, keyOf(section), key))
        return createKeyError(keyOf(section));
    const std::optional<std::string> wanted = change(valueText(key.get(), ident));
    if (!wanted)
        return std::nullopt;
    // The stored data ends with its NUL, as registry text does.
    const std::wstring text = wide(*wanted);
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(key.get(), wide(ident).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes)
        != ERROR_SUCCESS)
        return setDataError(ident);
    return std::nullopt;
}

}  // namespace quillfin::store
