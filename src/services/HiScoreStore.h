// HiScoreStore: the per-user home of the best scores, text values under one key in the manner
// of a registry ini-file. Values are 32-bit integers stored as their decimal text.
#pragma once

#include <optional>
#include <string>

namespace quillfin::services {

// Value and section names match without regard to letter case, as registry names do, and
// every call goes straight to the storage: nothing is cached between calls.
class HiScoreStore {
public:
    virtual ~HiScoreStore() = default;

    // Makes the key when it is missing, with no values in it; a failure is not reported.
    virtual void Create(const std::string& key) = 0;
    // The value ident of section (empty: the key itself) read as a whole 32-bit integer;
    // def when it is missing or its text is not such a number.
    virtual int ReadInteger(const std::string& section, const std::string& ident, int def) const = 0;
    // Stores the decimal text of value; the error message when the storage refuses it.
    virtual std::optional<std::string> WriteInteger(const std::string& section, const std::string& ident,
                                                    int value) = 0;
    // As WriteInteger, but only when value beats what the storage holds at this moment, so a
    // best score that another copy of the program stored meanwhile is never lowered. A value
    // that does not beat it writes nothing and is no failure.
    virtual std::optional<std::string> RaiseInteger(const std::string& section, const std::string& ident,
                                                    int value) = 0;

    // The whole-text conversion the reads use: leading blanks, an optional sign, then digits.
    static std::optional<int> parseInteger(const std::string& text);

    // Makes a write beyond the process's file-size limit (ulimit -f) fail like any refused
    // write, to be reported, instead of ending the program with SIGXFSZ. Process-wide: once at
    // start-up.
    static void ignoreFileSizeSignal();

    // The messages of a refused write, as the user sees them.
    static std::string createKeyError(const std::string& key);
    static std::string setDataError(const std::string& ident);
};

}  // namespace quillfin::services
