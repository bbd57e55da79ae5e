/*
 * Reads, replaces and sets aside a small file with POSIX calls, so that a failed save can leave
 * the old text under its name. replaceWhole writes a temporary neighbour and renames it over the
 * path; rewriteInPlace serves where the folder refuses new files. A rename replaces a link instead
 * of following it, so a path that may be a link has to go through linkTarget first. Reads use
 * explicit offsets, so readHead and keepAside can take the same descriptor one after the other.
 */
#include "store/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfin::store {

namespace {

// Links followed before the path counts as a loop.
constexpr int kMaxLinks = 40;

// The new text of a save until its rename, followed by six characters of mkostemp's.
constexpr const char* kSaving = ".saving-";

// Makes a rename durable: the folder's entry for the new file must reach the disk too.
void syncFolder(const std::string& folder)
{
    // Failures are ignored: the rename has already taken effect, and only its durability is at
    // stake.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string AtomicFile::folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Climbs until it meets something that exists, then makes the folders on the way back down. For
// x/y/z with only x present, the calls for x/y and x/y/z each end in a mkdir. The climb ends at
// "/" or ".", which are their own parents.
bool AtomicFile::makeFolders(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = folderOf(folder);
    if (parent != folder && !makeFolders(parent))
        return false;
    // EEXIST counts as success because another process may have made the folder since the stat.
    return ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

std::optional<std::string> AtomicFile::linkTarget(std::string path)
{
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st {};
        // A path that does not exist is a valid answer: it is a new file, or the missing end of a
        // link, and a save may create it there.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        // readlink cuts a long target without saying so, so a completely filled buffer is treated
        // as too long.
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return std::nullopt;
        target.resize(static_cast<std::size_t>(n));
        // A relative target counts from the link's own folder, not from the working directory:
        // /a/b/f pointing to ../c becomes /a/b/../c.
        path = target.front() == '/' ? target : folderOf(path) + '/' + target;
    }
    return std::nullopt;
}

int AtomicFile::openForReading(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool AtomicFile::isRegular(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

std::pair<std::string, bool> AtomicFile::readHead(int fd, std::size_t limit)
{
    // Sized to the file (which may still grow), not to the limit: reads are frequent.
    struct stat st {};
    const auto expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    // The spare byte lets the end of the file show without growing the buffer. With 40 bytes and a
    // limit of 100, the first read gets 40 of 41 and the next returns 0.
    std::string data(std::min(expected, limit) + 1, '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::pread(fd, data.data() + got, data.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
        // A full buffer means the file has grown since fstat. The size doubles but stops at limit
        // + 1, the one byte more that proves there was more than the limit.
        if (got == data.size() && got <= limit)
            data.resize(std::min(2 * got, limit + 1));
    }
    data.resize(got);
    const bool truncated = got > limit;
    if (truncated)
        data.resize(limit);
    return {data, truncated};
}

// Continues after partial writes and interrupts. A write that makes no progress counts as failure,
// so the loop can't spin; empty data succeeds without a write.
bool AtomicFile::writeAll(int fd, const std::string& data)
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

AtomicFile::Saved AtomicFile::replaceWhole(const std::string& path, const std::string& text, mode_t mode)
{
    // The temporary file sits in the same folder because a rename can't cross file systems.
    std::string name = path + kSaving + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return (errno == EACCES || errno == EPERM) ? Saved::FolderRefused : Saved::Failed;
    // mkostemp creates the file with mode 0600, and fchmod, unlike a creation mode, is not cut
    // down by the umask.
    bool ok = ::fchmod(fd, mode & 0777) == 0;
    // The text must be on disk before the rename; otherwise a crash could leave the new name
    // pointing to an incomplete file.
    ok = ok && writeAll(fd, text) && ::fsync(fd) == 0;
    // close stands on the left so that it runs even when an earlier step has failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(name.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(name.c_str());
        return Saved::Failed;
    }
    syncFolder(folderOf(path));
    return Saved::Ok;
}

void AtomicFile::removeLeftovers(const std::string& path)
{
    const std::string folder = folderOf(path);
    const std::string prefix = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1) + kSaving;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Both length and prefix must match: for scores.ini that is "scores.ini.saving-" plus
        // exactly six characters, so other files in the folder are passed over.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string leftover = folder + '/' + name;
        struct stat st {};
        if (::lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(leftover.c_str());
    }
    ::closedir(dir);
}

bool AtomicFile::rewriteInPlace(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The type is checked before anything is written, which is why the open does not truncate.
    // Cutting comes after the write: 10 new bytes over 30 old ones leave 20 stale bytes until
    // ftruncate removes them.
    bool ok = isRegular(fd) && writeAll(fd, text) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0
              && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

std::optional<AtomicFile::Kept> AtomicFile::keepAside(int fd, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (::gmtime_r(&now, &utc) == nullptr || std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc) == 0)
        return std::nullopt;
    // A second copy within the same second gets "-2", and so on up to "-99". O_EXCL makes the
    // existence test and the creation one step, so an earlier copy is never overwritten.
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
        bool whole = true;
        while (ok) {
            const auto room = kMaxKeptBytes - static_cast<std::size_t>(at);
            if (room == 0) {
                char probe = 0;
                // At exactly kMaxKeptBytes the copy may still be complete, so one more byte is
                // tried: only if it can be read is the copy marked as partial.
                whole = ::pread(fd, &probe, 1, at) <= 0;
                break;
            }
            const ssize_t got = ::pread(fd, buffer, std::min(sizeof buffer, room), at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // Zero is the end of the file and a good finish; a negative result is a read
                // error, and the partial copy is removed below.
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
        return Kept{copy, whole};
    }
    return std::nullopt;
}

}  // namespace quillfin::store
