// WaveDecoder: a RIFF/WAVE file's bytes as 16-bit mono samples at the output's rate, for the
// frontends that mix the sounds themselves (the Windows program, the libretro core). Rates in
// Hz, lengths in ms; the header is first held to WaveCheck's bounds, so nothing large is
// decoded. No state; any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillfin::policy {

// Every encoding the shared check takes: integer PCM of 8 to 32 bits, 32-bit float, A-law and
// mu-law, Microsoft and IMA ADPCM. Channels are averaged and the rate changed by linear
// interpolation; what the check refuses is refused with its reason.
class WaveDecoder {
public:
    struct Decoded {
        bool ok = false;
        std::vector<std::int16_t> samples;
        long long lengthMs = 0;  // of the sound as the file holds it
        std::string error;       // names the file and the reason
    };

    static Decoded decode(const std::vector<unsigned char>& bytes, int outputRate, const std::string& name);
    // The whole file, read when it is a regular file no larger than WaveCheck allows. The read
    // runs on a thread of its own and the caller waits WaveCheck::kReadWait at most: a file on
    // a share that does not answer fails like one that cannot be read, with the reason.
    static Decoded fromFile(const std::string& path, int outputRate);

    struct FileBytes {
        bool ok = false;
        std::vector<unsigned char> bytes;
        std::string error;  // names the file and the reason
    };
    // The same with other file work than the disk's (tests give one that does not answer) and
    // another bound. The work must own what it touches: it may outlive the call.
    using Reader = std::function<FileBytes(const std::string& path)>;
    static Decoded fromFile(const std::string& path, int outputRate, std::chrono::milliseconds bound, Reader reader);
    // The disk's own work, on the calling thread.
    static FileBytes readFile(const std::string& path);
};

}  // namespace quillfin::policy
