// WaveCheck: reads the header of a RIFF/WAVE file from its bytes and decides, before anything is
// decoded or converted, whether the program takes the sound. Sizes in bytes, rates in Hz, ms.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quillfin::policy {

// The bounds are the program's own. Its sounds are short effects (the longest, the start tune,
// lasts under two seconds), and the sounds are converted during start-up, once the splash has
// drawn its first frame, so a sound may play for at most 10 s and its file hold at most 4 MiB:
// the slowest conversion they let through (a resampled stereo file at the size bound) takes a
// tenth of a second or so, and the converted sound is under 1 MB. What they keep out took
// minutes and gigabytes, or overflowed SDL's int lengths; a minute of resampled sound already
// takes about a second.
class WaveCheck {
public:
    static constexpr long long kMaxMs = 10'000;
    static constexpr std::uint64_t kMaxFileBytes = 4ull << 20;
    static constexpr std::uint32_t kMinRate = 1000;
    static constexpr std::uint32_t kMaxRate = 384'000;
    static constexpr int kMaxChannels = 8;
    // How long the open and read of one sound file may take (a few dozen KB from a local disk
    // take a millisecond, but under wine on two busy processors a read was seen to take more
    // than 2 s): a file on a mount that stops answering is then treated as a file that cannot
    // be read, and since the start-up stops at its first sound that fails, the start-up meets
    // one such wait at most.
    static constexpr std::chrono::milliseconds kReadWait{10000};
    // The reason given for a read that ran out of its bound.
    static std::string notAnswered(std::chrono::milliseconds bound);

    struct Result {
        bool ok = false;
        std::string reason;  // why it is refused, for a person: "it lasts 1000 s, ..."
        std::uint32_t rate = 0;
        int channels = 0;
        int bitsPerSample = 0;
        std::uint16_t encoding = 0;  // the format tag (WaveFormat), an extensible format's own
        std::size_t dataOffset = 0;  // where the sound data starts in the file
        std::uint64_t dataBytes = 0;
        std::uint64_t frames = 0;  // at most this many; exact for uncompressed sound
        long long lengthMs = 0;
    };

    static Result check(const unsigned char* bytes, std::size_t size);
};

}  // namespace quillfin::policy
