// IniFileBackend: a throwaway folder holding one INI store file, for the store tests.
// Paths are the system's; the folder and all in it go when the backend does.
#pragma once

#include "StoreBackend.h"

namespace quillfin::testing {

class IniFileBackend final : public StoreBackend {
public:
    // The throwaway folder goes in base (the system's temporary folder when empty).
    explicit IniFileBackend(const std::string& base = {});
    ~IniFileBackend() override;

    std::unique_ptr<store::HiScoreStore> open() override;
    void putText(const std::string& name, const std::string& text) override;
    std::map<std::string, std::string> values() override;
    void blockKey() override;
    void unblockKey() override;

    std::string folder() const { return root_ + "/Brenlow"; }
    std::string file() const { return folder() + "/Quillfin.ini"; }
    std::string root() const { return root_; }

    // The whole file, or "<missing>".
    std::string content() const;
    void setContent(const std::string& bytes) const;

private:
    std::string root_;
};

}  // namespace quillfin::testing
