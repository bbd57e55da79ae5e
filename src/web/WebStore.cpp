#include "web/WebStore.h"

namespace quillfin::web {

using emscripten::val;

namespace {

bool isText(const val& v)
{
    return v.isString();
}

}  // namespace

std::optional<std::string> WebStore::storedName(const std::string& ident) const
{
    if (!storage_.isNull() && !storage_.isUndefined()) {
        const int count = storage_.call<int>("count");
        for (int i = 0; i < count; ++i) {
            const val name = storage_.call<val>("name", i);
            if (!isText(name))
                continue;
            std::string s = name.as<std::string>();
            if (sameName(s, ident))
                return s;
        }
    }
    return std::nullopt;
}

std::optional<std::string> WebStore::textUnder(const std::string& name) const
{
    const val text = storage_.call<val>("get", name);
    if (!isText(text))
        return std::nullopt;
    return text.as<std::string>();
}

std::optional<std::string> WebStore::readText(const std::string&, const std::string& ident) const
{
    const std::optional<std::string> name = storedName(ident);
    if (!name)
        return std::nullopt;
    return textUnder(*name);
}

std::optional<std::string> WebStore::updateText(const std::string&, const std::string& ident, const Change& change)
{
    // A value that exists keeps the name it was first written under, whatever the letter case
    // of this write: a second one beside it would leave the older to be found first next time.
    const std::optional<std::string> name = storedName(ident);
    const std::optional<std::string> wanted = change(name ? textUnder(*name) : std::nullopt);
    if (!wanted)
        return std::nullopt;
    if (storage_.isNull() || storage_.isUndefined() || !storage_.call<bool>("set", name.value_or(ident), *wanted))
        return setDataError(ident);
    return std::nullopt;
}

}  // namespace quillfin::web
