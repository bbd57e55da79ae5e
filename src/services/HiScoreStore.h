#pragma once

#include <optional>
#include <string>

namespace quillfin::services {

// The per-user home of the best scores, in the manner of a registry ini-file: text values under
// one key. On Windows that is the registry key below HKEY_CURRENT_USER; elsewhere a small INI
// file (Brenlow/Quillfin.ini in the user's configuration folder). Value and section names match
// without regard to letter case, as registry names do. Every call goes straight to the storage.
class HiScoreStore {
public:
    // The store at the user's own location.
    HiScoreStore();
    // The store kept in the INI file at iniPath instead (not used on Windows).
    explicit HiScoreStore(std::string iniPath);

    // Makes the key (the file and its folder) when it is missing, with no values in it.
    void Create(const std::string& key);
    // The value ident of section (empty: the key itself) read as a whole 32-bit integer;
    // def when it is missing or its text is not such a number.
    int ReadInteger(const std::string& section, const std::string& ident, int def) const;
    // Stores the decimal text of value; the error message when the storage refuses it.
    std::optional<std::string> WriteInteger(const std::string& section, const std::string& ident,
                                            int value);

    // Where the values live: the INI file's path, or the registry key on Windows.
    std::string location() const;

    // The whole-text conversion the reads use: leading blanks, an optional sign, then digits.
    static std::optional<int> parseInteger(const std::string& text);

private:
    std::string key_;
    std::string iniPath_;
};

}  // namespace quillfin::services
