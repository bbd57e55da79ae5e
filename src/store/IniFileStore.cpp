#include "store/IniFileStore.h"

#include "store/IniText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfin::store {

namespace {

constexpr std::size_t kMaxFileBytes = IniText::kMaxFileBytes;
// Links followed before the path counts as a loop.
constexpr int kMaxLinks = 40;

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool makeFolders(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = folderOf(folder);
    if (parent != folder && !makeFolders(parent))
        return false;
    return ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

// The file a save must replace: the path itself, or the end of its chain of links, so that a
// store kept as a link stays a link. Nothing when the links loop.
std::optional<std::string> linkTarget(std::string path)
{
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return std::nullopt;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : folderOf(path) + '/' + target;
    }
    return std::nullopt;
}

int openForReading(const std::string& path)
{
    // Non-blocking, so a FIFO or a device in the file's place never holds us up; only a
    // regular file is read at all.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool isRegular(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// The first kMaxFileBytes of the open file, and whether there was more.
std::pair<std::string, bool> readHead(int fd)
{
    // Sized to the file (which may still grow), not to the limit: reads are frequent.
    struct stat st {};
    const auto expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    std::string data(std::min(expected, kMaxFileBytes) + 1, '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::pread(fd, data.data() + got, data.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
        if (got == data.size() && got <= kMaxFileBytes)
            data.resize(std::min(2 * got, kMaxFileBytes + 1));
    }
    data.resize(got);
    const bool truncated = got > kMaxFileBytes;
    if (truncated)
        data.resize(kMaxFileBytes);
    return {data, truncated};
}

IniText readFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const int fd = openForReading(path);
    if (fd < 0)
        return {};
    IniText text;
    if (isRegular(fd)) {
        auto [data, truncated] = readHead(fd);
        text = IniText::parse(std::move(data), truncated);
    }
    ::close(fd);
    return text;
}

bool writeAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename durable: the folder's entry for the new file must reach the disk too.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool lockWhole(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// The store file, open and locked against every other copy of the program. The lock is held on
// a lock file beside the store, which no save ever replaces. Where the folder refuses even
// that, saves go in place, so the store file itself can carry the lock; it still counts only
// once the locked file is the one at the path.
class LockedFile {
public:
    enum class Outcome { Locked, NotRegular, Failed };

    explicit LockedFile(const std::string& path)
    {
        const std::string lockPath = path + ".lock";
        lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (lockFd_ >= 0 && !(isRegular(lockFd_) && lockWhole(lockFd_)))
            return;
        if (lockFd_ < 0 && errno != EACCES && errno != EPERM && errno != EROFS)
            return;
        for (int attempt = 0; attempt < 100; ++attempt) {
            fd_ = openForReading(path);
            if (fd_ < 0 && errno == ENOENT) {
                const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (made < 0 && errno != EEXIST)
                    return;
                if (made >= 0)
                    ::close(made);
                continue;
            }
            if (fd_ < 0)
                return;
            if (!isRegular(fd_)) {
                outcome_ = Outcome::NotRegular;
                return;
            }
            if (lockFd_ >= 0) {
                outcome_ = Outcome::Locked;
                return;
            }
            if (!lockWhole(fd_))
                return;
            struct stat held {};
            struct stat now {};
            if (::fstat(fd_, &held) == 0 && ::stat(path.c_str(), &now) == 0 && held.st_dev == now.st_dev
                && held.st_ino == now.st_ino) {
                outcome_ = Outcome::Locked;
                return;
            }
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LockedFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (lockFd_ >= 0)
            ::close(lockFd_);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    Outcome outcome() const { return outcome_; }
    int fd() const { return fd_; }

private:
    int lockFd_ = -1;
    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
};

// Keeps a copy of the whole file under a name of its own beside it, before a save replaces it
// with only the part we understood. Returns the copy's path, or nothing when it could not be made.
std::optional<std::string> keepAside(int fd, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (::gmtime_r(&now, &utc) == nullptr || std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc) == 0)
        return std::nullopt;
    for (int n = 1; n < 100; ++n) {
        const std::string copy = path + ".unreadable-" + stamp + (n == 1 ? "" : "-" + std::to_string(n));
        const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno == EEXIST)
            continue;
        if (out < 0)
            return std::nullopt;
        bool ok = ::fchmod(out, st.st_mode & 0777) == 0;
        char buffer[65536];
        off_t at = 0;
        while (ok) {
            const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            ok = writeAll(out, std::string(buffer, static_cast<std::size_t>(got)));
            at += got;
        }
        ok = ::fsync(out) == 0 && ok;
        ok = ::close(out) == 0 && ok;
        if (!ok) {
            ::unlink(copy.c_str());
            return std::nullopt;
        }
        return copy;
    }
    return std::nullopt;
}

enum class Saved { Ok, FolderRefused, Failed };

// A crash or a full disk mid-write leaves the previous file in place, never half a file.
Saved replaceWhole(const std::string& path, const std::string& text, mode_t mode)
{
    std::string name = path + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return (errno == EACCES || errno == EPERM) ? Saved::FolderRefused : Saved::Failed;
    bool ok = ::fchmod(fd, mode & 0777) == 0;
    ok = ok && writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(name.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(name.c_str());
        return Saved::Failed;
    }
    syncFolder(folderOf(path));
    return Saved::Ok;
}

// For a folder that refuses new files while the file itself may be written: not safe against
// a crash mid-write, hence only the fallback.
bool rewriteInPlace(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = isRegular(fd) && writeAll(fd, text) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0
              && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

}  // namespace

IniFileStore::IniFileStore(std::string path) : path_(std::move(path)) {}

std::string IniFileStore::userFile()
{
    std::string config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw != nullptr ? pw->pw_dir : "/";
        }
        config = std::string(home) + "/.config";
    }
    return config + "/Brenlow/Quillfin.ini";
}

void IniFileStore::Create(const std::string& key)
{
    key_ = key;
    // A failure is not reported here: every write makes the key again when it is missing and
    // reports what goes wrong then, so a folder that appears later is still used.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 || !makeFolders(folderOf(path_)))
        return;
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::close(fd);
}

std::optional<std::string> IniFileStore::readText(const std::string& section, const std::string& ident) const
{
    return readFile(path_).lookup(section, ident);
}

std::optional<std::string> IniFileStore::updateText(const std::string& section, const std::string& ident,
                                                    const Change& change)
{
    if (!makeFolders(folderOf(path_)))
        return createKeyError(key_);
    if (!IniText::validName(ident) || (!section.empty() && !IniText::validName(section)))
        return setDataError(ident);
    const std::optional<std::string> target = linkTarget(path_);
    if (!target)
        return setDataError(ident);

    // A store that did not exist before this write reports as a key that could not be made.
    struct stat before {};
    const bool existed = ::stat(target->c_str(), &before) == 0;
    if (existed && !S_ISREG(before.st_mode))
        return setDataError(ident);
    const auto refused = [&] { return existed ? setDataError(ident) : createKeyError(key_); };
    const LockedFile file(*target);
    if (file.outcome() == LockedFile::Outcome::NotRegular)
        return setDataError(ident);
    if (file.outcome() != LockedFile::Outcome::Locked)
        return refused();
    if (::access(target->c_str(), W_OK) != 0)
        return refused();

    // Read again under the lock: another copy may have saved since we last looked.
    auto [data, truncated] = readHead(file.fd());
    IniText contents = IniText::parse(std::move(data), truncated);
    const std::optional<std::string> wanted = change(contents.lookup(section, ident));
    if (!wanted)
        return std::nullopt;
    contents.set(section, ident, *wanted);
    const std::string text = contents.serialise();

    if (contents.losesText()) {
        const std::optional<std::string> copy = keepAside(file.fd(), *target);
        if (!copy)
            return refused();
        std::cerr << "quillfin: " << *target << " held lines this program does not read; "
                  << "its previous contents are kept in " << *copy << std::endl;
    }

    struct stat st {};
    const mode_t mode = ::fstat(file.fd(), &st) == 0 ? st.st_mode : 0666;
    switch (replaceWhole(*target, text, mode)) {
    case Saved::Ok: return std::nullopt;
    case Saved::FolderRefused:
        if (rewriteInPlace(*target, text))
            return std::nullopt;
        break;
    case Saved::Failed: break;
    }
    return refused();
}

}  // namespace quillfin::store
