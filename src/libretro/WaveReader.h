// WaveReader: a RIFF/WAVE file's bytes as the 16-bit mono samples the core mixes, at its output
// rate. Rates in Hz, lengths in ms. The header first passes the program's own check
// (policy::WaveCheck), so nothing larger than it allows is ever decoded.
#pragma once

#include "policy/WaveCheck.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillfin::libretro {

// Integer PCM of 8 to 32 bits, 32-bit float, A-law, mu-law, IMA and Microsoft ADPCM: every
// encoding the check passes. Channels are averaged and the rate changed by linear
// interpolation.
class WaveReader {
public:
    struct Decoded {
        bool ok = false;
        std::vector<std::int16_t> samples;
        long long lengthMs = 0;  // of the sound as the file holds it
        std::string error;       // names the file and the reason
    };

    static Decoded decode(const std::vector<unsigned char>& bytes, int outputRate, const std::string& name);
    // The whole file, when it is a regular file no larger than the check allows.
    static Decoded fromFile(const std::string& path, int outputRate);

private:
    // The sound as values in [-1, 1], one a frame, at the output rate.
    static Decoded resampled(const std::vector<double>& mono, const policy::WaveCheck::Result& checked, int outputRate);
};

}  // namespace quillfin::libretro
