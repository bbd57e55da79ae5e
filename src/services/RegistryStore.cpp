#include "services/RegistryStore.h"

#include <vector>

namespace quillfin::services {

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

// Only digits, blanks and signs matter to the number; anything else just has to stay invalid.
std::string narrow(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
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
std::optional<std::string> readText(HKEY key, const std::string& ident)
{
    const std::wstring name = wide(ident);
    DWORD type = 0;
    DWORD bytes = 0;
    LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
    std::vector<wchar_t> data;
    // The value may grow between the two calls; ask again with the new size.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return std::nullopt;
        data.assign(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
        status = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
        if (status == ERROR_SUCCESS) {
            if (type != REG_SZ && type != REG_EXPAND_SZ)
                return std::nullopt;
            std::wstring text(data.data(), bytes / sizeof(wchar_t));
            while (!text.empty() && text.back() == L'\0')
                text.pop_back();
            return narrow(text);
        }
    }
    return std::nullopt;
}

// Serialises the read and the write of a raise against other copies of the program.
class RaiseGuard {
public:
    RaiseGuard() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\Brenlow.Quillfin.HiScoreStore"))
    {
        if (mutex_ != nullptr) {
            const DWORD got = WaitForSingleObject(mutex_, INFINITE);
            held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
        }
    }
    ~RaiseGuard()
    {
        if (held_)
            ReleaseMutex(mutex_);
        if (mutex_ != nullptr)
            CloseHandle(mutex_);
    }
    RaiseGuard(const RaiseGuard&) = delete;
    RaiseGuard& operator=(const RaiseGuard&) = delete;

private:
    HANDLE mutex_;
    bool held_ = false;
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

int RegistryStore::ReadInteger(const std::string& section, const std::string& ident, int def) const
{
    Key key;
    if (RegOpenKeyExW(root_, wide(keyOf(section)).c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return def;
    const std::optional<std::string> text = readText(key.get(), ident);
    if (!text)
        return def;
    return parseInteger(*text).value_or(def);
}

std::optional<std::string> RegistryStore::WriteInteger(const std::string& section, const std::string& ident, int value)
{
    Key key;
    if (!createKey(root_, keyOf(section), key))
        return createKeyError(keyOf(section));
    // The stored data ends with its NUL, as registry text does.
    const std::wstring text = wide(std::to_string(value));
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(key.get(), wide(ident).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes)
        != ERROR_SUCCESS)
        return setDataError(ident);
    return std::nullopt;
}

std::optional<std::string> RegistryStore::RaiseInteger(const std::string& section, const std::string& ident, int value)
{
    const RaiseGuard guard;
    Key key;
    if (!createKey(root_, keyOf(section), key))
        return createKeyError(keyOf(section));
    const std::optional<std::string> stored = readText(key.get(), ident);
    const std::optional<int> current = stored ? parseInteger(*stored) : std::nullopt;
    if (current && *current >= value)
        return std::nullopt;
    return WriteInteger(section, ident, value);
}

}  // namespace quillfin::services
