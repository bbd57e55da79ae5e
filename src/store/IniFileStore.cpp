#include "store/IniFileStore.h"

#include "store/AtomicFile.h"
#include "store/BoundedWork.h"
#include "store/IniText.h"
#include "store/LockedFile.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfin::store {

namespace {

// Anything that cannot be read as a regular file yields an empty IniText, so its values count as
// missing. The stat keeps a device from being opened at all, and isRegular catches a file swapped
// in between the two calls.
IniText readFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const int fd = AtomicFile::openForReading(path);
    if (fd < 0)
        return {};
    IniText text;
    if (AtomicFile::isRegular(fd)) {
        auto [data, truncated] = AtomicFile::readHead(fd, IniText::kMaxFileBytes);
        text = IniText::parse(std::move(data), truncated);
    }
    ::close(fd);
    return text;
}

void makeFile(const std::string& path)
{
    // A failure is not reported here: every write makes the key again when it is missing and
    // reports what goes wrong then, so a folder that appears later is still used.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 || !AtomicFile::makeFolders(AtomicFile::folderOf(path)))
        return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::close(fd);
}

}  // namespace

IniFileStore::IniFileStore(std::string path) : IniFileStore(std::move(path), diskWork()) {}

IniFileStore::IniFileStore(std::string path, FileWork work) : path_(std::move(path)), work_(std::move(work)) {}

IniFileStore::FileWork IniFileStore::diskWork()
{
    return FileWork{readFile, makeFile};
}

void IniFileStore::giveUp(const char* what) const
{
    unanswering_ = true;
    std::cerr << "quillfin: " << path_ << " did not answer within " << kReadWait.count() / 1000 << " s when " << what
              << " (the file system does not answer); the best scores start from their defaults and this "
              << "run will not save to it" << std::endl;
}

std::string IniFileStore::userFile()
{
    std::string config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the result would depend on the working directory.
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
    if (unanswering_)
        return;
    // The file work has its own copies of the path and the function: it may outlive the store.
    const auto made = BoundedWork::run<bool>(kReadWait, [make = work_.make, path = path_] {
        make(path);
        return true;
    });
    if (!made)
        giveUp("it was made");
}

void IniFileStore::noteOurs(const std::string& section, const std::string& ident) const
{
    // The program asks for a handful of names; a caller asking for endless others gains no
    // protection past this many.
    constexpr std::size_t kMaxOurs = 64;
    if (!isOurs(section, ident) && ours_.size() < kMaxOurs)
        ours_.emplace_back(section, ident);
}

bool IniFileStore::isOurs(const std::string& section, const std::string& ident) const
{
    return std::any_of(ours_.begin(), ours_.end(),
                       [&](const auto& o) { return sameName(o.first, section) && sameName(o.second, ident); });
}

std::optional<std::string> IniFileStore::readText(const std::string& section, const std::string& ident) const
{
    noteOurs(section, ident);
    if (unanswering_)
        return std::nullopt;
    const std::optional<IniText> text =
        BoundedWork::run<IniText>(kReadWait, [read = work_.read, path = path_] { return read(path); });
    if (!text) {
        giveUp("it was read");
        return std::nullopt;
    }
    return text->lookup(section, ident);
}

std::optional<std::string> IniFileStore::updateText(const std::string& section, const std::string& ident,
                                                    const Change& change)
{
    const bool validNames = IniText::validName(ident) && (section.empty() || IniText::validName(section));
    if (validNames)
        noteOurs(section, ident);
    if (unanswering_) {
        std::cerr << "quillfin: the save to " << path_ << " was refused: the file did not answer when it was read, "
                  << "so this run does not know what it holds" << std::endl;
        return setDataError(ident);
    }

    // The file work runs on a thread of its own: a file system that stops answering (a hung
    // network mount, a frozen disk) would otherwise hold the caller, the GUI thread, for ever.
    // The caller waits kSaveWait for it. The change is asked only while the caller still waits,
    // since it may refer to the caller's own values.
    struct Job {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool abandoned = false;
        std::optional<std::string> result;
    };
    const auto job = std::make_shared<Job>();
    Save save{path_, key_, ours_, section, ident, validNames};
    const Change asked = [job, &change](const std::optional<std::string>& stored) -> std::optional<std::string> {
        const std::lock_guard<std::mutex> lock(job->mutex);
        if (job->abandoned)
            return std::nullopt;
        return change(stored);
    };
    std::thread([job, save = std::move(save), asked] {
        std::optional<std::string> result = saveNow(save, asked);
        const std::lock_guard<std::mutex> lock(job->mutex);
        job->result = std::move(result);
        job->done = true;
        job->finished.notify_all();
    }).detach();

    std::unique_lock<std::mutex> lock(job->mutex);
    if (job->finished.wait_for(lock, kSaveWait, [&] { return job->done; }))
        return job->result;
    job->abandoned = true;
    std::cerr << "quillfin: the save to " << path_ << " did not finish within " << kSaveWait.count() / 1000
              << " s (the file system does not answer); it is not known to be saved" << std::endl;
    return setDataError(ident);
}

std::optional<std::string> IniFileStore::saveNow(const Save& save, const Change& change)
{
    const std::string& section = save.section;
    const std::string& ident = save.ident;
    const auto isOurs = [&save](const std::string& s, const std::string& n) {
        return std::any_of(save.ours.begin(), save.ours.end(),
                           [&](const auto& o) { return sameName(o.first, s) && sameName(o.second, n); });
    };
    if (!AtomicFile::makeFolders(AtomicFile::folderOf(save.path)))
        return createKeyError(save.key);
    if (!save.validNames)
        return setDataError(ident);
    const std::optional<std::string> target = AtomicFile::linkTarget(save.path);
    if (!target)
        return setDataError(ident);

    // A store that did not exist before this write reports as a key that could not be made.
    struct stat before {};
    const bool existed = ::stat(target->c_str(), &before) == 0;
    if (existed && !S_ISREG(before.st_mode))
        return setDataError(ident);
    const auto refused = [&] { return existed ? setDataError(ident) : createKeyError(save.key); };
    const LockedFile file(*target);
    if (file.outcome() == LockedFile::Outcome::NotRegular)
        return setDataError(ident);
    if (file.outcome() == LockedFile::Outcome::Busy) {
        std::cerr << "quillfin: another process held the lock on " << *target << " for " << LockedFile::kWait.count()
                  << " ms; the save was given up" << std::endl;
        return refused();
    }
    if (file.outcome() != LockedFile::Outcome::Locked)
        return refused();
    if (::access(target->c_str(), W_OK) != 0)
        return refused();

    // Read again under the lock: another copy may have saved since we last looked.
    auto [data, truncated] = AtomicFile::readHead(file.fd(), IniText::kMaxFileBytes);
    IniText contents = IniText::parse(std::move(data), truncated);
    const std::optional<std::string> wanted = change(contents.lookup(section, ident));
    if (!wanted)
        return std::nullopt;
    contents.set(section, ident, *wanted, isOurs);
    const std::string text = contents.serialise();

    if (contents.losesText()) {
        const std::optional<AtomicFile::Kept> copy = AtomicFile::keepAside(file.fd(), *target);
        if (!copy)
            return refused();
        std::cerr << "quillfin: " << *target << " held lines this program does not read; "
                  << (copy->whole ? "its previous contents are kept in "
                                  : "the first " + std::to_string(AtomicFile::kMaxKeptBytes / 1024)
                                        + " KiB of its previous contents are kept in ")
                  << copy->path << std::endl;
    }

    // A save killed before its rename left its new text beside the file; no save runs now.
    AtomicFile::removeLeftovers(*target);

    struct stat st {};
    const mode_t mode = ::fstat(file.fd(), &st) == 0 ? st.st_mode : 0666;
    switch (AtomicFile::replaceWhole(*target, text, mode)) {
    case AtomicFile::Saved::Ok: return std::nullopt;
    case AtomicFile::Saved::FolderRefused:
        if (AtomicFile::rewriteInPlace(*target, text))
            return std::nullopt;
        break;
    case AtomicFile::Saved::Failed: break;
    }
    return refused();
}

}  // namespace quillfin::store
