/*
 * Turns stored text into scores and decides when a score may replace the stored one, leaving
 * storage to the derived class. Reads pass through readText and parseInteger; both kinds of write
 * pass through updateText with a callback that supplies the new text. Because RaiseInteger
 * compares inside that callback, its decision rests on the value read under the lock.
 */
#include "store/HiScoreStore.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <limits>

namespace quillfin::store {

int HiScoreStore::ReadInteger(const std::string& section, const std::string& ident, int def) const
{
    const std::optional<std::string> text = readText(section, ident);
    if (!text)
        return def;
    return parseInteger(*text).value_or(def);
}

std::optional<std::string> HiScoreStore::WriteInteger(const std::string& section, const std::string& ident, int value)
{
    const std::string text = std::to_string(value);
    // The stored text is ignored, so this write is unconditional.
    return updateText(section, ident, [&](const std::optional<std::string>&) { return text; });
}

std::optional<std::string> HiScoreStore::RaiseInteger(const std::string& section, const std::string& ident, int value)
{
    return updateText(section, ident, [&](const std::optional<std::string>& stored) -> std::optional<std::string> {
        if (!beats(value, stored))
            return std::nullopt;
        return std::to_string(value);
    });
}

bool HiScoreStore::sameName(const std::string& a, const std::string& b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

int HiScoreStore::asShown(int stored)
{
    // Only one thousand is taken off, so 2500 gives 1500; negative numbers pass unchanged.
    return stored > 999 ? stored - 1000 : stored;
}

bool HiScoreStore::beats(int score, const std::optional<std::string>& storedText)
{
    const std::optional<int> stored = storedText ? parseInteger(*storedText) : std::nullopt;
    // The score must be strictly higher: against a stored "1500", shown as 500, 500 does not win
    // but 501 does.
    return !stored || score > asShown(*stored);
}

std::optional<int> HiScoreStore::parseInteger(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes neither blanks nor a plus sign, and a minus only before the digits.
    std::uint64_t magnitude = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // Refuses empty text, a lone sign and a second sign such as "+-5".
    if (first == last || *first < '0' || *first > '9')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(first, last, magnitude);
    // ec catches numbers too big for 64 bits; end != last catches anything after the digits, even
    // a blank, as in "12 ".
    if (ec != std::errc() || end != last)
        return std::nullopt;
    // The negative range reaches one further: 2147483648 is accepted after a minus and refused
    // without one.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + 1
                                         : static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (magnitude > limit)
        return std::nullopt;
    // Negated in 64 bits, because 2147483648 does not fit an int before the sign is applied.
    if (negative)
        return static_cast<int>(-static_cast<std::int64_t>(magnitude));
    return static_cast<int>(magnitude);
}

void HiScoreStore::ignoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

std::string HiScoreStore::createKeyError(const std::string& key)
{
    return "Failed to create key " + key;
}

std::string HiScoreStore::setDataError(const std::string& ident)
{
    return "Failed to set data for '" + ident + "'";
}

}  // namespace quillfin::store
