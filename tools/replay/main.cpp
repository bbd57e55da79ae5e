// quillfin-replay: plays input scripts into the device, unthrottled, and prints their traces.
//   quillfin-replay SCRIPT...     (- for standard input)
// Each script plays into a fresh device; the traces follow one another in the scripts' order.
#include "replay/Replay.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: quillfin-replay SCRIPT|-...\n";
        return 2;
    }
#ifdef _WIN32
    // The trace is compared byte for byte with stored ones: no carriage return before each newline.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    for (int i = 1; i < argc; ++i) {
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
        if (!quillfin::replay::Replay::Run(*in, std::cout, &error)) {
            std::cerr << "quillfin-replay: " << name << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}
