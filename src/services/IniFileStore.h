// IniFileStore: the best scores in a small INI file ([General] holds the key's own values), for
// systems without a registry. Values are the decimal text of 32-bit integers; the file is bytes.
#pragma once

#include "services/HiScoreStore.h"

#include <string>

namespace quillfin::services {

// Safe against what users and other programs do to a dotfile: damaged or huge files, a FIFO or
// device in the file's place, a link to a file of another program, a file-size limit, and two
// copies of the program saving at the same moment (each save re-reads and rewrites the file
// under a lock, so neither loses the other's value).
class IniFileStore final : public HiScoreStore {
public:
    explicit IniFileStore(std::string path);

    // Brenlow/Quillfin.ini in the user's configuration folder ($XDG_CONFIG_HOME, else
    // ~/.config), where Qt programs keep their INI files too.
    static std::string userFile();

    void Create(const std::string& key) override;
    int ReadInteger(const std::string& section, const std::string& ident, int def) const override;
    std::optional<std::string> WriteInteger(const std::string& section, const std::string& ident, int value) override;
    std::optional<std::string> RaiseInteger(const std::string& section, const std::string& ident, int value) override;

private:
    std::optional<std::string> update(const std::string& section, const std::string& ident, int value,
                                      bool onlyIfHigher);

    std::string key_;
    std::string path_;
};

}  // namespace quillfin::services
