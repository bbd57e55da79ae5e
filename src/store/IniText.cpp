/*
 * Turns the bytes of an INI file into an ordered list of entries and that list back into text.
 * Parsing keeps duplicate names as they come and raises one flag for whatever it had to skip;
 * lookups and writing settle the duplicates later. A save parses, looks up the old value, sets the
 * new one, serialises, and then asks whether text would be lost. That question belongs after the
 * set, since making room for a new entry can raise the same flag.
 */
#include "store/IniText.h"

#include "store/HiScoreStore.h"

#include <algorithm>
#include <utility>

namespace quillfin::store {

namespace {

constexpr std::size_t kMaxLineBytes = 1024;
constexpr std::size_t kMaxEntries = 256;
constexpr std::size_t kMaxNameBytes = 255;

bool sameName(const std::string& a, const std::string& b)
{
    return HiScoreStore::sameName(a, b);
}

// A tab is the one control byte let through. Bytes from 0x7f up fail, so a single non-ASCII letter
// makes parse skip its whole line.
bool printable(const std::string& line)
{
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u > 0x7e)
            return false;
    }
    return true;
}

std::string trimmed(const std::string& s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

}  // namespace

// Keeping out '=', brackets, ';', '#' and blanks means a name written by serialise() is read back
// as the same name.
bool IniText::validName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameBytes)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
                        || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

IniText IniText::parse(std::string data, bool truncated)
{
    IniText out;
    out.skipped_ = truncated;
    // The last line may have been cut in mid-value: Best=1234 could arrive as Best=12 and pass for
    // a real score. Everything after the last newline goes, or all of the data when there is none.
    if (truncated)
        data.erase(data.rfind('\n') == std::string::npos ? 0 : data.rfind('\n') + 1);
    std::string section;
    // Values above the first header belong to the key itself, as if under [General].
    bool sectionOk = true;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        if (end == std::string::npos)
            end = data.size();
        std::string line = data.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLineBytes || !printable(line)) {
            out.skipped_ = true;
            continue;
        }
        const std::string t = trimmed(line);
        if (t.empty())
            continue;
        if (t.front() == ';' || t.front() == '#') {
            out.skipped_ = true;
            continue;
        }
        if (t.front() == '[') {
            // A lone "[" or an unclosed header gives an empty name, which is invalid. The values
            // below it are then skipped up to the next good header, not credited to the section
            // before.
            const std::string inner = t.back() == ']' ? trimmed(t.substr(1, t.size() - 2)) : std::string();
            sectionOk = validName(inner);
            out.skipped_ = out.skipped_ || !sectionOk;
            section = sameName(inner, "General") ? std::string() : inner;
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string name = eq == std::string::npos ? std::string() : trimmed(line.substr(0, eq));
        // A line without '=' has an empty name and stops here, so eq + 1 below is always a real
        // position.
        if (!sectionOk || !validName(name) || out.entries_.size() == kMaxEntries) {
            out.skipped_ = true;
            continue;
        }
        std::string value = line.substr(eq + 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        out.entries_.push_back({section, name, value});
    }
    return out;
}

// Copies are compared as raw text, before quotes come off: 5 and "5" disagree and give nothing,
// while two copies of "5" give 5.
std::optional<std::string> IniText::lookup(const std::string& section, const std::string& name) const
{
    std::optional<std::string> found;
    for (const Entry& e : entries_) {
        if (!sameName(e.section, section) || !sameName(e.name, name))
            continue;
        if (found && *found != e.value)
            return std::nullopt;
        found = e.value;
    }
    if (!found)
        return std::nullopt;
    std::string text = *found;
    // QSettings quotes values with outer blanks; the quotes are not part of the text.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

// The first copy takes the value in its old place and later copies go: Best=5 and BEST=7 set to 9
// leave Best=9. Names and value are not checked here; the caller must have done so.
void IniText::set(const std::string& section, const std::string& name, const std::string& value, const Kept& keep)
{
    std::vector<Entry> kept;
    bool replaced = false;
    for (Entry& e : entries_) {
        if (sameName(e.section, section) && sameName(e.name, name)) {
            if (replaced)
                continue;
            e.value = value;
            replaced = true;
        }
        kept.push_back(std::move(e));
    }
    if (!replaced) {
        // A file full of other entries makes room for ours, or the next read would not find it;
        // what goes is foreign to the program wherever there is such an entry.
        while (kept.size() >= kMaxEntries) {
            // The first entry goes when keep is absent or claims them all, so that each turn
            // shrinks the list and the loop ends.
            auto victim = kept.begin();
            if (keep) {
                const auto foreign =
                    std::find_if(kept.begin(), kept.end(), [&](const Entry& e) { return !keep(e.section, e.name); });
                if (foreign != kept.end())
                    victim = foreign;
            }
            kept.erase(victim);
            skipped_ = true;
        }
        kept.push_back({section, name, value});
    }
    entries_ = std::move(kept);
}

// One entry per name: copies that agree collapse into the first, copies that disagree are
// dropped as unreadable.
std::vector<IniText::Entry> IniText::deduplicated(bool* dropped) const
{
    std::vector<Entry> out;
    for (const Entry& e : entries_) {
        bool seen = false;
        for (const Entry& o : out)
            seen = seen || (sameName(o.section, e.section) && sameName(o.name, e.name));
        if (seen)
            continue;
        // Only whether the copies agree matters here; the entry is kept with its raw value, so
        // stored quotes survive a rewrite.
        if (lookup(e.section, e.name))
            out.push_back(e);
        else if (dropped != nullptr)
            *dropped = true;
    }
    return out;
}

// Starting from the empty section puts [General] first even with no values. Sections whose names
// differ only in case merge under the first spelling.
std::string IniText::serialise() const
{
    const std::vector<Entry> entries = deduplicated(nullptr);
    std::vector<std::string> sections{std::string()};
    for (const Entry& e : entries) {
        bool known = false;
        for (const std::string& s : sections)
            known = known || sameName(s, e.section);
        if (!known)
            sections.push_back(e.section);
    }
    std::string out;
    for (const std::string& s : sections) {
        if (!out.empty())
            out += '\n';
        out += '[' + (s.empty() ? std::string("General") : s) + "]\n";
        for (const Entry& e : entries) {
            if (sameName(e.section, s))
                out += e.name + '=' + e.value + '\n';
        }
    }
    return out;
}

bool IniText::losesText() const
{
    bool dropped = skipped_;
    deduplicated(&dropped);
    return dropped;
}

}  // namespace quillfin::store
