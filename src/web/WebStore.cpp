/*
 * Lists, reads, writes and removes text entries through the page's store object, each operation
 * first checking that there is one.
 */
#include "web/WebStore.h"

namespace quillfin::web {

using emscripten::val;

std::vector<std::string> WebStore::names() const
{
    std::vector<std::string> out;
    if (!present())
        return out;
    const int count = storage_.call<int>("count");
    for (int i = 0; i < count; ++i) {
        // A null name is skipped, so the result can be shorter than count.
        const val name = storage_.call<val>("name", i);
        if (name.isString())
            out.push_back(name.as<std::string>());
    }
    return out;
}

std::optional<std::string> WebStore::textOf(const std::string& name) const
{
    if (!present())
        return std::nullopt;
    const val text = storage_.call<val>("get", name);
    if (!text.isString())
        return std::nullopt;
    return text.as<std::string>();
}

bool WebStore::store(const std::string& name, const std::string& text)
{
    // Without a store the call is never made, and the caller sees the same false as for a refused
    // write.
    return present() && storage_.call<bool>("set", name, text);
}

void WebStore::erase(const std::string& name)
{
    if (present())
        storage_.call<void>("remove", name);
}

}  // namespace quillfin::web
