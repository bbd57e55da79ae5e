// WaveFile: a sound file read from disk without waiting on it, and the start-up check of what
// its header promises (WaveCheck), without decoding a sample. Sizes in bytes, lengths in ms.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quillfin::services {

// A file that passes inspect and then fails WaveLoader is rare (a damaged sample block of a
// compressed format) and is reported when the sounds are loaded.
class WaveFile {
public:
    struct Bytes {
        bool ok = false;
        std::vector<unsigned char> bytes;
        std::string error;  // names the file and the reason
    };
    struct Info {
        bool ok = false;
        long long lengthMs = 0;
        std::string error;  // names the file and what is wrong with it
    };

    // The whole file, opened without blocking and read only when it is a regular file no
    // larger than WaveCheck allows (a FIFO or a device would block or never end). The open and
    // read run on a thread of their own; the caller waits WaveCheck::kReadWait at most, and a
    // file that has not answered by then fails with "... did not answer within ...".
    static Bytes read(const std::string& path);
    // The same with other file work than the disk's (tests give one that does not answer) and
    // another bound. The work must own what it touches: it may outlive the call.
    using Reader = std::function<Bytes(const std::string& path)>;
    static Bytes read(const std::string& path, std::chrono::milliseconds bound, Reader reader);
    // The disk's own work: the open and read on the calling thread.
    static Bytes readNow(const std::string& path);
    // Whether the sound output will take the file, and how long it plays: read, then checked.
    static Info inspect(const std::string& path);
};

}  // namespace quillfin::services
