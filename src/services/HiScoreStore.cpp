#include "services/HiScoreStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QString>

#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quillfin::services {

namespace {

std::string setDataError(const std::string& ident)
{
    return "Failed to set data for '" + ident + "'";
}

std::string createKeyError(const std::string& key)
{
    return "Failed to create key " + key;
}

}  // namespace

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
    if (first == last || *first < '0' || *first > '9')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(first, last, magnitude);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    const std::uint64_t limit = negative
        ? static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + 1
        : static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (magnitude > limit)
        return std::nullopt;
    if (negative)
        return static_cast<int>(-static_cast<std::int64_t>(magnitude));
    return static_cast<int>(magnitude);
}

HiScoreStore::HiScoreStore(std::string iniPath) : iniPath_(std::move(iniPath)) {}

#ifdef Q_OS_WIN

HiScoreStore::HiScoreStore() = default;

// The registry does the case-insensitive matching and the atomic, uncached writes for us.
namespace {

QString registryPath(const std::string& key)
{
    return QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromStdString(key);
}

QString valuePath(const std::string& section, const std::string& ident)
{
    const QString name = QString::fromStdString(ident);
    return section.empty() ? name : QString::fromStdString(section) + QLatin1Char('/') + name;
}

bool createKey(const std::string& key)
{
    const std::wstring wide = QString::fromStdString(key).toStdWString();
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

}  // namespace

void HiScoreStore::Create(const std::string& key)
{
    key_ = key;
    // Not reported: the writes of this run try again, and say so if they fail.
    createKey(key_);
}

int HiScoreStore::ReadInteger(const std::string& section, const std::string& ident, int def) const
{
    const QSettings settings(registryPath(key_), QSettings::NativeFormat);
    const QVariant value = settings.value(valuePath(section, ident));
    if (!value.isValid())
        return def;
    return parseInteger(value.toString().toStdString()).value_or(def);
}

std::optional<std::string> HiScoreStore::WriteInteger(const std::string& section,
                                                      const std::string& ident, int value)
{
    const std::string key = section.empty() ? key_ : key_ + "\\" + section;
    if (!createKey(key))
        return createKeyError(key);
    QSettings settings(registryPath(key_), QSettings::NativeFormat);
    settings.setValue(valuePath(section, ident), QString::number(value));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return setDataError(ident);
    return std::nullopt;
}

std::string HiScoreStore::location() const
{
    return registryPath(key_).toStdString();
}

#else  // INI file

// The file is read and written by this class itself rather than through QSettings: QSettings
// matches names case-sensitively, caches files per process and is lenient with damaged files in
// ways we cannot control. What we write stays a plain INI file that QSettings reads.
namespace {

// A store file is a few dozen bytes; anything beyond these limits is damage, not data.
constexpr qint64 kMaxFileBytes = 64 * 1024;
constexpr qsizetype kMaxLineBytes = 1024;
constexpr std::size_t kMaxEntries = 256;

struct Entry {
    QByteArray section;  // empty for the key itself ([General])
    QByteArray name;
    QByteArray value;    // the raw text after '=', as stored
};

bool validName(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                        || c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

bool printable(const QByteArray& line)
{
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u > 0x7e)
            return false;
    }
    return true;
}

bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray sectionOf(const std::string& section)
{
    return QByteArray::fromStdString(section);
}

// Reads what can be trusted and skips the rest line by line: binary junk, over-long lines,
// lines without a valid name and entries under a damaged section header.
std::vector<Entry> readEntries(const QString& path)
{
    std::vector<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QByteArray data = file.read(kMaxFileBytes + 1);
    if (data.size() > kMaxFileBytes) {
        data.truncate(kMaxFileBytes);
        data.truncate(data.lastIndexOf('\n') + 1);
    }
    QByteArray section;
    bool sectionOk = true;
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > kMaxLineBytes || !printable(line))
            continue;
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[')) {
            const QByteArray inner = trimmed.endsWith(']') ? trimmed.mid(1, trimmed.size() - 2).trimmed()
                                                           : QByteArray();
            sectionOk = validName(inner);
            section = sameName(inner, "General") ? QByteArray() : inner;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!sectionOk || eq < 0)
            continue;
        const QByteArray name = line.left(eq).trimmed();
        if (!validName(name))
            continue;
        QByteArray value = line.mid(eq + 1);
        while (!value.isEmpty() && (value.back() == ' ' || value.back() == '\t'))
            value.chop(1);
        entries.push_back({section, name, value});
        if (entries.size() == kMaxEntries)
            break;
    }
    return entries;
}

// The stored text of a value; nothing when it is missing, or when copies that differ only in
// the case of their names disagree, since then no one value can be trusted.
std::optional<std::string> lookup(const std::vector<Entry>& entries, const QByteArray& section,
                                  const QByteArray& name)
{
    std::optional<QByteArray> found;
    for (const Entry& e : entries) {
        if (!sameName(e.section, section) || !sameName(e.name, name))
            continue;
        if (found && *found != e.value)
            return std::nullopt;
        found = e.value;
    }
    if (!found)
        return std::nullopt;
    QByteArray text = *found;
    // QSettings quotes values with outer blanks; the quotes are not part of the text.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.mid(1, text.size() - 2);
    return text.toStdString();
}

// One entry per name: copies that agree collapse into the first, copies that disagree are
// dropped as unreadable.
std::vector<Entry> deduplicated(const std::vector<Entry>& entries)
{
    std::vector<Entry> out;
    for (const Entry& e : entries) {
        bool seen = false;
        for (const Entry& o : out)
            seen = seen || (sameName(o.section, e.section) && sameName(o.name, e.name));
        if (seen)
            continue;
        if (lookup(entries, e.section, e.name))
            out.push_back(e);
    }
    return out;
}

QByteArray serialise(const std::vector<Entry>& entries)
{
    std::vector<QByteArray> sections{QByteArray()};
    for (const Entry& e : entries) {
        bool known = false;
        for (const QByteArray& s : sections)
            known = known || sameName(s, e.section);
        if (!known)
            sections.push_back(e.section);
    }
    QByteArray out;
    for (const QByteArray& s : sections) {
        if (!out.isEmpty())
            out += '\n';
        out += '[' + (s.isEmpty() ? QByteArray("General") : s) + "]\n";
        for (const Entry& e : entries) {
            if (sameName(e.section, s))
                out += e.name + '=' + e.value + '\n';
        }
    }
    return out;
}

// Makes a rename durable: the folder's entry for the new file must reach the disk too.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// Where QSettings keeps this user's INI file for us, so that the file sits where Qt tools and
// other Qt programs expect it on each system.
HiScoreStore::HiScoreStore()
    : iniPath_(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brenlow"),
                         QStringLiteral("Quillfin"))
                   .fileName()
                   .toStdString())
{
}

std::string HiScoreStore::location() const
{
    return iniPath_;
}

void HiScoreStore::Create(const std::string& key)
{
    key_ = key;
    // A failure is not reported here: every write makes the key again when it is missing and
    // reports what goes wrong then, so a folder that appears later is still used.
    const QString path = QString::fromStdString(location());
    if (QFileInfo::exists(path) || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
}

int HiScoreStore::ReadInteger(const std::string& section, const std::string& ident, int def) const
{
    const std::vector<Entry> entries = readEntries(QString::fromStdString(location()));
    const std::optional<std::string> text =
        lookup(entries, sectionOf(section), QByteArray::fromStdString(ident));
    if (!text)
        return def;
    return parseInteger(*text).value_or(def);
}

std::optional<std::string> HiScoreStore::WriteInteger(const std::string& section,
                                                      const std::string& ident, int value)
{
    const QString path = QString::fromStdString(location());
    const QFileInfo info(path);
    const bool existed = info.exists();
    if (!QDir().mkpath(info.absolutePath()))
        return createKeyError(key_);
    if (existed && !info.isWritable())
        return setDataError(ident);

    const QByteArray sectionName = sectionOf(section);
    const QByteArray name = QByteArray::fromStdString(ident);
    if (!validName(name) || (!sectionName.isEmpty() && !validName(sectionName)))
        return setDataError(ident);

    // A value that exists keeps its stored name; a new one takes the name of this write.
    std::vector<Entry> entries = readEntries(path);
    std::vector<Entry> kept;
    bool replaced = false;
    for (Entry& e : entries) {
        if (sameName(e.section, sectionName) && sameName(e.name, name)) {
            if (replaced)
                continue;
            e.value = QByteArray::number(value);
            replaced = true;
        }
        kept.push_back(std::move(e));
    }
    if (!replaced)
        kept.push_back({sectionName, name, QByteArray::number(value)});

    // A crash or a full disk mid-write leaves the previous file in place, never half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return existed ? setDataError(ident) : createKeyError(key_);
    const QByteArray text = serialise(deduplicated(kept));
    if (file.write(text) != text.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        return existed ? setDataError(ident) : createKeyError(key_);
    }
    if (!file.commit())
        return existed ? setDataError(ident) : createKeyError(key_);
    syncFolder(info.absolutePath());
    return std::nullopt;
}

#endif

}  // namespace quillfin::services
