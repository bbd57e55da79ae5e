#include "timing/Random.h"

namespace quillfin::timing {

int SeededRandom::Draw(int n)
{
    if (n <= 1)
        return 0;
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Multiply-shift on the top 32 bits: uniform to within n / 2^32.
    return static_cast<int>(((z >> 32) * static_cast<std::uint64_t>(n)) >> 32);
}

}  // namespace quillfin::timing
