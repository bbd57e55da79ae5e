#include "libretro/SramStore.h"

#include "store/IniText.h"

#include <algorithm>
#include <cstring>

namespace quillfin::libretro {

// The text ends at the first NUL; memory that never saw one is text up to its end, as a file
// of that size would be.
std::string SramStore::text() const
{
    const auto end = std::find(memory_.begin(), memory_.end(), std::uint8_t{0});
    return std::string(memory_.begin(), end);
}

std::optional<std::string> SramStore::readText(const std::string& section, const std::string& ident) const
{
    return store::IniText::parse(text(), false).lookup(section, ident);
}

std::optional<std::string> SramStore::updateText(const std::string& section, const std::string& ident,
                                                 const Change& change)
{
    store::IniText ini = store::IniText::parse(text(), false);
    const std::optional<std::string> wanted = change(ini.lookup(section, ident));
    if (!wanted)
        return std::nullopt;
    ini.set(section, ident, *wanted);
    const std::string written = ini.serialise();
    // One byte stays for the NUL that ends the text; what does not fit is refused whole,
    // leaving the memory as it was.
    if (written.size() >= kBytes)
        return setDataError(ident);
    memory_.fill(0);
    std::memcpy(memory_.data(), written.data(), written.size());
    return std::nullopt;
}

}  // namespace quillfin::libretro
