// IniFileStore: the best scores in a small INI file ([General] holds the key's own values), for
// systems without a registry. Values are the decimal text of 32-bit integers; the file is bytes.
#pragma once

#include "store/HiScoreStore.h"
#include "store/IniText.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quillfin::store {

// Safe against what users and other programs do to a dotfile: damaged or huge files, a FIFO or
// device in the file's place, a link to a file of another program, a file-size limit, and two
// copies of the program saving at the same moment (each save re-reads and rewrites the file
// under a lock, so neither loses the other's value), and a lock that another process keeps
// (a save waits for it about a second at most, then is refused like any other), and a file
// system that stops answering (a save is given up after kSaveWait and reported as failed).
//
// Reads and the making of the file (Create) wait kReadWait at most. When one does not answer in
// time the store is marked unanswering for the rest of the run (for this object): that read and
// every later one give what a missing file gives (the caller's defaults) at once, without
// touching the file again, so the user meets one wait, not one per read; and every later save is
// refused with the store's usual failure, since the values it would write were not read from the
// file and would overwrite the real ones. stderr names the file and the bound. A save that runs
// out of kSaveWait does not mark the store: it re-reads the file under its lock, so a later save
// may try again without writing defaults over it.
class IniFileStore final : public HiScoreStore {
public:
    // The store's file work that runs before any lock is taken, on a thread of its own.
    // Each function gets the file's path and must own what it touches: it may outlive the store.
    struct FileWork {
        std::function<IniText(const std::string& path)> read;  // the file's entries, none if unreadable
        std::function<void(const std::string& path)> make;     // makes an empty file where none is
    };

    explicit IniFileStore(std::string path);
    // With other file work than the disk's own: tests give one that does not answer.
    IniFileStore(std::string path, FileWork work);

    // Brenlow/Quillfin.ini in the user's configuration folder ($XDG_CONFIG_HOME, else
    // ~/.config), where Qt programs keep their INI files too.
    static std::string userFile();

    void Create(const std::string& key) override;

    // How long a save may take, the wait for another copy's lock included, before the caller
    // is told it failed; the file work itself goes on, unseen, until the system lets it end.
    static constexpr std::chrono::milliseconds kSaveWait{3000};
    // How long a read of the file, or its making at Create, may take before the store stops
    // using the file for the run (see above).
    static constexpr std::chrono::milliseconds kReadWait{2000};

    // Whether a read or Create has not answered within kReadWait.
    bool unanswering() const { return unanswering_; }

    // The disk's own file work.
    static FileWork diskWork();

private:
    std::optional<std::string> readText(const std::string& section, const std::string& ident) const override;
    std::optional<std::string> updateText(const std::string& section, const std::string& ident,
                                          const Change& change) override;

    // What a save needs, copied: it may outlive the store and the call that asked for it.
    struct Save {
        std::string path;
        std::string key;
        std::vector<std::pair<std::string, std::string>> ours;
        std::string section;
        std::string ident;
        bool validNames;
    };
    static std::optional<std::string> saveNow(const Save& save, const Change& change);

    // Remembers a value the program has read or written, so that no save drops it to make room.
    void noteOurs(const std::string& section, const std::string& ident) const;
    bool isOurs(const std::string& section, const std::string& ident) const;

    // Marks the store unanswering and says so on stderr; what names the work that ran out.
    void giveUp(const char* what) const;

    std::string key_;
    std::string path_;
    FileWork work_;
    mutable bool unanswering_ = false;
    // The values this run has asked for: the program's own, whatever else the file holds.
    mutable std::vector<std::pair<std::string, std::string>> ours_;
};

}  // namespace quillfin::store
