// Any bytes as a sound file: the header check reads only what it is given, and the loader either
// refuses them or converts them into a sound no longer than the check allows.
#include "policy/WaveCheck.h"
#include "services/WaveLoader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using quillfin::policy::WaveCheck;
using quillfin::services::WaveLoader;

namespace {
constexpr int kRate = 44100;
// The resampler may add a few frames at the end.
constexpr std::size_t kMaxFrames = WaveCheck::kMaxMs * kRate / 1000 + 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WaveCheck::Result checked = WaveCheck::check(data, size);
    const WaveLoader::Loaded loaded =
        WaveLoader::fromBytes(std::vector<unsigned char>(data, data + size), kRate, "fuzz");
    if (loaded.ok && !checked.ok)
        __builtin_trap();  // the loader took what the check refused
    if (loaded.ok && (loaded.samples.empty() || loaded.samples.size() > kMaxFrames))
        __builtin_trap();
    if (!loaded.ok && loaded.error.empty())
        __builtin_trap();
    return 0;
}
