// HiScoreStore: the per-user home of the best scores, text values under one key in the manner
// of a registry ini-file. Values are 32-bit integers stored as their decimal text.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace quillfin::store {

// The rules every store keeps live here, once: how stored text reads as a number, that value
// and section names match without regard to letter case, and that a best score is raised only
// past what the device would show of the stored one. A store itself only reads, writes and
// locks. Every call goes straight to the storage: nothing is cached between calls.
class HiScoreStore {
public:
    virtual ~HiScoreStore() = default;

    // Makes the key when it is missing, with no values in it; a failure is not reported.
    virtual void Create(const std::string& key) = 0;

    // The value ident of section (empty: the key itself) read as a whole 32-bit integer;
    // def when it is missing or its text is not such a number.
    int ReadInteger(const std::string& section, const std::string& ident, int def) const;
    // Stores the decimal text of value; the error message when the storage refuses it.
    std::optional<std::string> WriteInteger(const std::string& section, const std::string& ident, int value);
    // As WriteInteger, but only when value beats the stored best as the device would show it
    // (beats()), read under the store's lock at this moment, so that a better score another
    // copy of the program stored meanwhile is never lowered. A value that does not beat it
    // writes nothing and is no failure.
    std::optional<std::string> RaiseInteger(const std::string& section, const std::string& ident, int value);

    // The whole-text conversion the reads use: leading blanks, an optional sign, then digits.
    static std::optional<int> parseInteger(const std::string& text);
    // Value and section names are the same whatever the letter case of either (ASCII).
    static bool sameName(const std::string& a, const std::string& b);
    // A stored best as the device shows it: three digits, and one wrap of a thousand, so a
    // hand-edited 1001 reads as 1 and 1500 as 500.
    static int asShown(int stored);
    // Whether a game's score is a new best over the stored text: missing or unreadable text is
    // beaten by any score, a number only by a score above what the device shows of it.
    static bool beats(int score, const std::optional<std::string>& storedText);

    // Makes a write beyond the process's file-size limit (ulimit -f) fail like any refused
    // write, to be reported, instead of ending the program with SIGXFSZ. Process-wide: once at
    // start-up.
    static void ignoreFileSizeSignal();

    // How long a save waits for another copy's save to end before it is given up: long enough
    // for any save, short enough that a frozen holder (a stopped process, a hung network file
    // system) is not felt as a hang. Milliseconds of the steady clock.
    static constexpr std::chrono::milliseconds kLockWait{1000};

    // The messages of a refused write, as the user sees them.
    static std::string createKeyError(const std::string& key);
    static std::string setDataError(const std::string& ident);

protected:
    // From the text stored now (nothing when missing), the text to store, or nothing to leave
    // the value as it is.
    using Change = std::function<std::optional<std::string>(const std::optional<std::string>& stored)>;

    // The raw text of a value, nothing when it is missing.
    virtual std::optional<std::string> readText(const std::string& section, const std::string& ident) const = 0;
    // Holding the store's lock across both: reads the value's text, asks change, and writes
    // what it returns. The error message when the storage refuses the write.
    virtual std::optional<std::string> updateText(const std::string& section, const std::string& ident,
                                                  const Change& change) = 0;
};

}  // namespace quillfin::store
