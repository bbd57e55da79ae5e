#include "store/FlatStore.h"

namespace quillfin::store {

std::vector<std::string> FlatStore::copiesOf(const std::string& ident) const
{
    std::vector<std::string> copies;
    for (const std::string& name : names()) {
        if (sameName(name, ident))
            copies.push_back(name);
    }
    return copies;
}

std::optional<std::string> FlatStore::agreedText(const std::vector<std::string>& copies) const
{
    std::optional<std::string> agreed;
    for (const std::string& name : copies) {
        const std::optional<std::string> text = textOf(name);
        if (!text)
            continue;
        if (agreed && *agreed != *text)
            return std::nullopt;
        agreed = text;
    }
    return agreed;
}

std::optional<std::string> FlatStore::readText(const std::string&, const std::string& ident) const
{
    return agreedText(copiesOf(ident));
}

std::optional<std::string> FlatStore::updateText(const std::string&, const std::string& ident, const Change& change)
{
    const std::vector<std::string> copies = copiesOf(ident);
    const std::optional<std::string> wanted = change(agreedText(copies));
    if (!wanted)
        return std::nullopt;
    // The first copy keeps its name: were a second made beside it, the two could disagree.
    const std::string& name = copies.empty() ? ident : copies.front();
    if (!store(name, *wanted))
        return setDataError(ident);
    // Only once the new text is stored: a refused write leaves every copy as it was.
    for (std::size_t i = 1; i < copies.size(); ++i) {
        if (copies[i] != name)
            erase(copies[i]);
    }
    return std::nullopt;
}

}  // namespace quillfin::store
