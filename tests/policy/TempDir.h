// TempDir: a fresh folder under the system's temporary folder for one test, removed with
// everything in it when the test ends. Standard C++ only, so the policy tests need no Qt.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace quillfin::policy {

class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        // A name no other test process has taken: create_directory fails on one that exists.
        for (;;) {
            path_ = base / ("quillfin-policy-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_))
                break;
        }
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // A path inside the folder; its own folders are left to whoever writes it.
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace quillfin::policy
