// quillfin-replay: plays input scripts into the device, unthrottled, and prints their traces.
//   quillfin-replay [--cut-every MS] SCRIPT...     (- for standard input)
// Each script plays into a fresh device; the traces follow one another in the scripts' order.
// --cut-every MS saves the device every MS ms of device time and goes on in a fresh one
// restored from the block: the traces must not change.
#include "replay/Replay.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv)
{
    quillfin::replay::Replay::Options options;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--cut-every") == 0) {
        const char* text = argv[2];
        const char* end = text + std::strlen(text);
        const auto [ptr, ec] = std::from_chars(text, end, options.cutEveryMs);
        if (ec != std::errc() || ptr != end || options.cutEveryMs < 1) {
            std::cerr << "quillfin-replay: --cut-every needs whole milliseconds above 0, not " << text << '\n';
            return 2;
        }
        first = 3;
    }
    if (argc <= first) {
        std::cerr << "usage: quillfin-replay [--cut-every MS] SCRIPT|-...\n";
        return 2;
    }
#ifdef _WIN32
    // The trace is compared byte for byte with stored ones: no carriage return before each newline.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    for (int i = first; i < argc; ++i) {
        const std::string name = argv[i];
        std::ifstream file;
        std::istream* in = &std::cin;
        if (name != "-") {
            file.open(name);
            if (!file) {
                std::cerr << "quillfin-replay: cannot open " << name << '\n';
                return 1;
            }
            in = &file;
        }
        std::string error;
        if (!quillfin::replay::Replay::Run(*in, std::cout, &error, options)) {
            std::cerr << "quillfin-replay: " << name << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}
