#pragma once

#include <string>

namespace quillfin::services {

// What a wave file's header promises, read without decoding a sample: enough to tell at
// start-up whether a sound can be played and how long it lasts (ms), cheaply. The samples
// are decoded later by the sound output; a file that passes here and fails there is rare
// (a damaged sample block of a compressed format) and is reported then.
class WaveFile {
public:
    struct Info {
        bool ok = false;
        long long lengthMs = 0;
        std::string error;  // names the file and what is wrong with it
    };

    static Info inspect(const std::string& path);
};

}  // namespace quillfin::services
