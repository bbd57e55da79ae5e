/*
 * Matches names through sameName by scanning the whole map, and handles an update as one read,
 * decide, store and notify sequence.
 */
#include "store/MemoryStore.h"

#include <algorithm>

namespace quillfin::store {

std::optional<std::string> MemoryStore::readText(const std::string&, const std::string& ident) const
{
    const auto it =
        std::find_if(values_.begin(), values_.end(), [&](const auto& v) { return sameName(v.first, ident); });
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> MemoryStore::updateText(const std::string& section, const std::string& ident,
                                                   const Change& change)
{
    // Refused before change runs, so a refused write neither calls it nor touches the map.
    if (refuseWrites)
        return setDataError(ident);
    const std::optional<std::string> wanted = change(readText(section, ident));
    if (!wanted)
        return std::nullopt;
    const auto it =
        std::find_if(values_.begin(), values_.end(), [&](const auto& v) { return sameName(v.first, ident); });
    // Assigning through the iterator keeps the stored key's letter case; emplacing under ident
    // could leave two entries, such as Best and BEST, for one name.
    if (it != values_.end())
        it->second = *wanted;
    else
        values_.emplace(ident, *wanted);
    if (written)
        written(ident, *wanted);
    return std::nullopt;
}

}  // namespace quillfin::store
