// quillfin-replay: plays an input script into the device, unthrottled, and prints the trace.
//   quillfin-replay SCRIPT        (or - for standard input)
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
    if (argc != 2) {
        std::cerr << "usage: quillfin-replay SCRIPT|-\n";
        return 2;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    if (std::string(argv[1]) != "-") {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "quillfin-replay: cannot open " << argv[1] << '\n';
            return 1;
        }
        in = &file;
    }
#ifdef _WIN32
    // The trace is compared byte for byte with stored ones: no carriage return before each newline.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::string error;
    if (!quillfin::replay::Replay::Run(*in, std::cout, &error)) {
        std::cerr << "quillfin-replay: " << error << '\n';
        return 1;
    }
    return 0;
}
