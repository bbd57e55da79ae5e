// WaveCheck: reads the header of a RIFF/WAVE file from its bytes and decides, before anything is
// decoded or converted, whether the program takes the sound. Sizes in bytes, rates in Hz, ms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillfin::services {

// The bounds are the program's own: its sounds are short effects, so anything that plays longer
// than a minute, or whose file is larger than a minute of any sensible format, is refused rather
// than converted. A minute of 16-bit mono at 44.1 kHz is about 5 MB of converted samples, which
// SDL converts in a few tens of milliseconds; what the bounds keep out could take minutes and
// gigabytes, or overflow SDL's int lengths.
class WaveCheck {
public:
    static constexpr long long kMaxMs = 60'000;
    static constexpr std::uint64_t kMaxFileBytes = 32ull << 20;
    static constexpr std::uint32_t kMinRate = 1000;
    static constexpr std::uint32_t kMaxRate = 384'000;
    static constexpr int kMaxChannels = 8;

    struct Result {
        bool ok = false;
        std::string reason;  // why it is refused, for a person: "it lasts 1000 s, ..."
        std::uint32_t rate = 0;
        int channels = 0;
        int bitsPerSample = 0;
        std::uint64_t dataBytes = 0;
        std::uint64_t frames = 0;  // at most this many; exact for uncompressed sound
        long long lengthMs = 0;
    };

    static Result check(const unsigned char* bytes, std::size_t size);
};

}  // namespace quillfin::services
