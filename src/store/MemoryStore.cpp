/*
 * Serves FlatStore's hooks straight from the caller's map, held by reference, so entries the
 * caller edits there show up on the next call.
 */
#include "store/MemoryStore.h"

namespace quillfin::store {

std::vector<std::string> MemoryStore::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, text] : values_)
        out.push_back(name);
    return out;
}

std::optional<std::string> MemoryStore::textOf(const std::string& name) const
{
    const auto it = values_.find(name);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool MemoryStore::store(const std::string& name, const std::string& text)
{
    if (refuseWrites)
        return false;
    values_[name] = text;
    // Runs once the map holds the new text, so the callback can already find it there; a refused
    // write never gets here.
    if (written)
        written(name, text);
    return true;
}

void MemoryStore::erase(const std::string& name)
{
    values_.erase(name);
}

}  // namespace quillfin::store
