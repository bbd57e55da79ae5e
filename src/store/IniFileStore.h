// IniFileStore: the best scores in a small INI file ([General] holds the key's own values), for
// systems without a registry. Values are the decimal text of 32-bit integers; the file is bytes.
#pragma once

#include "store/HiScoreStore.h"

#include <chrono>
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
class IniFileStore final : public HiScoreStore {
public:
    explicit IniFileStore(std::string path);

    // Brenlow/Quillfin.ini in the user's configuration folder ($XDG_CONFIG_HOME, else
    // ~/.config), where Qt programs keep their INI files too.
    static std::string userFile();

    void Create(const std::string& key) override;

    // How long a save may take, the wait for another copy's lock included, before the caller
    // is told it failed; the file work itself goes on, unseen, until the system lets it end.
    static constexpr std::chrono::milliseconds kSaveWait{3000};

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

    std::string key_;
    std::string path_;
    // The values this run has asked for: the program's own, whatever else the file holds.
    mutable std::vector<std::pair<std::string, std::string>> ours_;
};

}  // namespace quillfin::store
