// ScratchFolder: the one folder a fuzz target's process keeps its store file in, in memory
// where the system has it (/dev/shm), emptied for each input and removed when the process ends.
// The fuzzer's one thread.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace quillfin::fuzzing {

// Every save syncs to disk; in memory that costs nothing, and the fuzzer runs much faster.
// name: the folder's prefix, e.g. "quillfin-store-fuzz".
inline const char* scratchFolder(const char* name)
{
    namespace fs = std::filesystem;
    // A plain array rather than a string: it must outlive every static destructor, since the
    // exit handler that removes the folder runs after them.
    static char path[4096];
    if (path[0] == '\0') {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / (std::string(name) + "-XXXXXX")).string();
        if (pattern.size() >= sizeof path || ::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        pattern.copy(path, pattern.size());
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        });
    }
    return path;
}

// The folder emptied of what earlier inputs left (copies of damaged files set aside are bounded
// in number, and past the bound a save is refused), and the store file's path in it.
inline std::string freshStoreFile(const char* name)
{
    namespace fs = std::filesystem;
    const char* folder = scratchFolder(name);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
    return std::string(folder) + "/Quillfin.ini";
}

}  // namespace quillfin::fuzzing
