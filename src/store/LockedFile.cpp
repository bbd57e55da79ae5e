#include "store/LockedFile.h"

#include "store/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfin::store {

namespace {

using Clock = std::chrono::steady_clock;

// The lock file is opened without following a link, so that no save ever makes or touches a
// file where a link in its place points. A new one takes the store's permissions: whoever may
// not read the store has no business with its lock either. errno is kept for the caller.
int openLockFile(const std::string& lockPath, const std::string& storePath)
{
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    struct stat store {};
    const bool storeExists = ::stat(storePath.c_str(), &store) == 0 && S_ISREG(store.st_mode);
    const mode_t mode = storeExists ? (store.st_mode & 0666) : 0666;
    const int made = ::open(lockPath.c_str(), kFlags | O_CREAT | O_EXCL, mode);
    if (made >= 0) {
        // The umask may have narrowed it; the store's own bits are what others were given.
        if (storeExists)
            ::fchmod(made, mode);
        return made;
    }
    if (errno != EEXIST)
        return -1;
    return ::open(lockPath.c_str(), kFlags);
}

// Takes the lock without ever blocking in the system, trying again in short pauses until the
// deadline.
LockedFile::Outcome lockBefore(int fd, Clock::time_point deadline)
{
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return LockedFile::Outcome::Locked;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return LockedFile::Outcome::Failed;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return LockedFile::Outcome::Busy;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

}  // namespace

LockedFile::LockedFile(const std::string& path, std::chrono::milliseconds wait)
{
    const Clock::time_point deadline = Clock::now() + wait;
    lockFd_ = openLockFile(path + ".lock", path);
    if (lockFd_ >= 0) {
        if (!AtomicFile::isRegular(lockFd_))
            return;
        const Outcome locked = lockBefore(lockFd_, deadline);
        if (locked != Outcome::Locked) {
            outcome_ = locked;
            return;
        }
    } else if (errno == ELOOP) {
        // A link in the lock file's place: left alone, and the store file carries the lock.
    } else if (errno != EACCES && errno != EPERM && errno != EROFS) {
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        fd_ = AtomicFile::openForReading(path);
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
        if (!AtomicFile::isRegular(fd_)) {
            outcome_ = Outcome::NotRegular;
            return;
        }
        if (lockFd_ >= 0) {
            outcome_ = Outcome::Locked;
            return;
        }
        const Outcome locked = lockBefore(fd_, deadline);
        if (locked != Outcome::Locked) {
            outcome_ = locked;
            return;
        }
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

LockedFile::~LockedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

}  // namespace quillfin::store
