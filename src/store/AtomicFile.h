// AtomicFile: the file operations a small store file is kept safe with: bounded reads, whole
// replacement that a crash cannot leave half done, and a copy kept aside. Sizes are bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include <sys/types.h>

namespace quillfin::store {

// Paths are the system's; file descriptors are the caller's, never closed here.
class AtomicFile {
public:
    enum class Saved { Ok, FolderRefused, Failed };

    // The folder holding path ("." for a bare name, "/" for a file in the root).
    static std::string folderOf(const std::string& path);
    // Makes folder and every missing folder above it; false when one cannot be made or is
    // something else than a folder.
    static bool makeFolders(const std::string& folder);
    // The file a save must replace: the path itself, or the end of its chain of links, so that a
    // file kept as a link stays a link. Nothing when the links loop.
    static std::optional<std::string> linkTarget(std::string path);

    // Opens for reading without waiting: a FIFO or a device in the file's place never holds us up.
    static int openForReading(const std::string& path);
    static bool isRegular(int fd);
    // The first limit bytes of the open file, and whether there was more.
    static std::pair<std::string, bool> readHead(int fd, std::size_t limit);
    static bool writeAll(int fd, const std::string& data);

    // Replaces the file at path with text and the permission bits of mode: a crash or a full disk
    // mid-write leaves the previous file in place, never half a file. FolderRefused when the
    // folder takes no new file. The new text is written to path.saving-XXXXXX first.
    static Saved replaceWhole(const std::string& path, const std::string& text, mode_t mode);
    // Removes what saves that were killed before their rename left beside path (regular files
    // named path.saving-XXXXXX). Only while the store's lock is held: then no save is under way.
    static void removeLeftovers(const std::string& path);
    // For a folder that refuses new files while the file itself may be written: not safe against
    // a crash mid-write, hence only the fallback.
    static bool rewriteInPlace(const std::string& path, const std::string& text);
    // A copy kept aside holds at most this much of the file: a store is a few dozen bytes, and
    // a huge file in its place is no reason to write another huge file.
    static constexpr std::size_t kMaxKeptBytes = 1024 * 1024;
    struct Kept {
        std::string path;
        bool whole = true;  // false: only the first kMaxKeptBytes were copied
    };
    // Copies the open file (its first kMaxKeptBytes) to a new name of its own beside path
    // (path.unreadable-<UTC time>), with its permissions. Nothing when it could not be made.
    static std::optional<Kept> keepAside(int fd, const std::string& path);
};

}  // namespace quillfin::store
