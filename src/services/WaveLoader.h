// WaveLoader: turns a wave file into the samples the device plays (16-bit mono at the device's
// rate), or says why it will not. Sizes in bytes, rates in Hz; the file is read whole, once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillfin::services {

// Nothing here waits without a bound: the file is read by WaveFile (without blocking, regular
// files within WaveCheck's size bound only, for WaveCheck::kReadWait at most), and SDL decodes
// and converts only what WaveCheck passed.
class WaveLoader {
public:
    struct Loaded {
        bool ok = false;
        std::vector<std::int16_t> samples;
        std::string error;  // names the file and the reason
    };

    static Loaded fromFile(const std::string& path, int deviceRate);
    // The same from bytes already in memory; name stands for the file in the error.
    static Loaded fromBytes(const std::vector<unsigned char>& bytes, int deviceRate, const std::string& name);

    // Sets the decoder's SDL hints. SDL's hints are not guarded against its own threads, so a
    // program that loads while its audio device runs sets them first, before the device opens;
    // the loads then find them set and change nothing.
    static void setDecoderHints();
};

}  // namespace quillfin::services
