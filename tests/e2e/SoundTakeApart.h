// A recording of the program's sound taken apart into the sounds it mixed: what the test of a
// real sound server hears, explained sound by sound. Plain standard C++ over 16-bit mono
// samples at kRate; no server is needed to run it, so its rules are tested on made-up mixes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quillfin::e2e {

using Samples = std::vector<std::int16_t>;

constexpr int kRate = 44100;
// The most a server that went on without late output may have skipped past a gap, in samples:
// one block of the program's output and then some.
constexpr long long kMostSkipped = kRate / 40;

struct Heard {
    int sound;             // 0 start tune, 1 fish, 2 catch; -1 none of ours
    std::size_t at;        // where in the recording it begins
    std::size_t from = 0;  // where in its file (a fish sound cut by a catch goes on from there)
};

// Silence the server put in where the program's output came late, and how what was placed goes
// on after it: `shift` samples later than placed (0 or less: the server went on without it, so
// silent - shift samples of it are lost).
struct Dropout {
    std::size_t at;      // where the silence begins
    std::size_t silent;  // its length
    long long shift;
};

// The recording taken apart into our sounds, the way the program mixes them: each sound starts
// where what is heard departs from the sounds found so far, and is the file (or the rest of a
// fish sound that a catch cut) that, added to them and clipped, gives exactly what is heard; a
// catch cuts the fish sound where it starts, and a sound that stops (the start tune at a miss)
// is cut where what is heard falls short of it; a gap the server put in shifts what follows
// (noted in dropouts). Whatever departs otherwise is reported as a sound of nobody's.
std::vector<Heard> takeApart(const Samples& out, const std::array<Samples, 3>& sounds, std::vector<Dropout>& dropouts);

}  // namespace quillfin::e2e
