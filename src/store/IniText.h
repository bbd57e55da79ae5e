// IniText: the text of a best-score INI file as entries (section, name, raw value), read
// leniently and written back in one canonical form. Sizes are bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillfin::store {

// Names (of values and sections) match without regard to letter case. A store file is a few
// dozen bytes; text beyond the limits here is damage, not data, and is skipped line by line.
class IniText {
public:
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // data: the file's first bytes; truncated: the file went on beyond kMaxFileBytes.
    static IniText parse(std::string data, bool truncated);
    // A name a value or section may have: letters, digits, _ - . and not too long.
    static bool validName(const std::string& name);

    // The stored text of a value; nothing when it is missing, or when copies that differ only
    // in the case of their names disagree, since then no one value can be trusted.
    std::optional<std::string> lookup(const std::string& section, const std::string& name) const;
    // Whether an entry is one the program reads, and so must never make room for another.
    using Kept = std::function<bool(const std::string& section, const std::string& name)>;
    // A value that exists keeps its stored name; a new one takes this name. In a file full of
    // entries a new one makes room by dropping the first entry that kept does not claim.
    void set(const std::string& section, const std::string& name, const std::string& value, const Kept& kept = {});
    // The canonical text: [General] (the key itself) first, one entry per name.
    std::string serialise() const;
    // Writing serialise() would lose text that was read: damaged or foreign lines, comments,
    // disagreeing copies of a value, or entries that had to make room.
    bool losesText() const;

private:
    struct Entry {
        std::string section;  // empty for the key itself ([General])
        std::string name;
        std::string value;  // the raw text after '=', as stored
    };

    std::vector<Entry> deduplicated(bool* dropped) const;

    std::vector<Entry> entries_;
    bool skipped_ = false;
};

}  // namespace quillfin::store
