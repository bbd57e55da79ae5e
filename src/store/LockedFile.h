// LockedFile: a store file opened and locked against every other copy of the program, for one
// save. The wait for the lock is bounded (milliseconds of the steady clock).
#pragma once

#include "store/HiScoreStore.h"

#include <chrono>
#include <string>

namespace quillfin::store {

// The lock is held on a lock file beside the store (path + ".lock"), which no save ever replaces.
// Where the folder refuses even that, or something else than a file stands in its place, the
// store file itself carries the lock; it counts only once the locked file is the one at the
// path. Locks go when the object does.
class LockedFile {
public:
    enum class Outcome {
        Locked,      // fd() is the store file, open for reading, and the lock is ours
        NotRegular,  // something else than a regular file is at the path
        Busy,        // another process held the lock for the whole wait
        Failed,      // the file or its lock could not be opened
    };

    static constexpr std::chrono::milliseconds kWait = HiScoreStore::kLockWait;

    explicit LockedFile(const std::string& path, std::chrono::milliseconds wait = kWait);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    Outcome outcome() const { return outcome_; }
    int fd() const { return fd_; }

private:
    int lockFd_ = -1;
    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
};

}  // namespace quillfin::store
