/*
 * Reads a whole sound file into memory under a time bound, a file type check and a size bound, and
 * answers a failed step with text naming the file. The one-argument read passes readNow to
 * BoundedWork, so a stalled disk holds the work's thread and not the caller; inspect takes the
 * same path and then hands the bytes to WaveCheck for the playing length. In each result ok turns
 * true only after the last step has succeeded.
 */
#include "services/WaveFile.h"

#include "policy/WaveCheck.h"
#include "store/BoundedWork.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace quillfin::services {

using policy::WaveCheck;

namespace {

WaveFile::Bytes failure(std::string text)
{
    WaveFile::Bytes r;
    r.error = std::move(text);
    return r;
}

// Closes the descriptor on every way out.
class Fd {
public:
    // Takes ownership of fd. A failed open may be passed in as it is, since the destructor skips
    // negative values.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor number twice, and the second close could hit a file
    // opened in between.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

WaveFile::Bytes WaveFile::read(const std::string& path)
{
    return read(path, WaveCheck::kReadWait, readNow);
}

WaveFile::Bytes WaveFile::read(const std::string& path, std::chrono::milliseconds bound, Reader reader)
{
    // The path and the reader are captured by value because the work may still be running after
    // this call has returned.
    std::optional<Bytes> got =
        store::BoundedWork::run<Bytes>(bound, [reader = std::move(reader), path] { return reader(path); });
    if (!got)
        return failure("Cannot read sound file '" + path + "': " + WaveCheck::notAnswered(bound));
    return std::move(*got);
}

WaveFile::Bytes WaveFile::readNow(const std::string& path)
{
    const std::string named = "Cannot open sound file '" + path + "': ";
    // Looked at before the open, and again on what was opened, in case the path changed in
    // between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return failure(named + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return failure(named + "not a regular file");
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return failure(named + std::strerror(errno));
    if (::fstat(fd.get(), &info) != 0)
        return failure(named + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return failure(named + "not a regular file");
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // Checked before the buffer is sized, so the file's claimed size can't force a huge
    // allocation. Exactly 32 MiB (33,554,432 bytes) still passes.
    if (size > WaveCheck::kMaxFileBytes)
        return failure("Cannot play sound file '" + path + "': the file is " + std::to_string(size)
                       + " bytes, more than a sound file may hold");

    Bytes r;
    r.bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // One read may return less than asked for, hence the loop. It stops at the size seen by fstat,
    // so a file that grows meanwhile adds nothing.
    while (got < r.bytes.size()) {
        const ssize_t n = ::read(fd.get(), r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure("Cannot read sound file '" + path + "': " + std::strerror(errno));
        if (n == 0)
            break;  // cut while we read: what is there is checked like any short file
        got += static_cast<std::size_t>(n);
    }
    r.bytes.resize(got);
    r.ok = true;
    return r;
}

WaveFile::Info WaveFile::inspect(const std::string& path)
{
    Info r;
    const Bytes file = read(path);
    if (!file.ok) {
        r.error = file.error;
        return r;
    }
    const WaveCheck::Result checked = WaveCheck::check(file.bytes.data(), file.bytes.size());
    if (!checked.ok) {
        r.error = "Cannot play sound file '" + path + "': " + checked.reason;
        return r;
    }
    r.ok = true;
    r.lengthMs = checked.lengthMs;
    return r;
}

}  // namespace quillfin::services
