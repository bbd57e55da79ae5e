// Any bytes as a sound file, through the decoder the Windows program and the libretro core share
// (the header check, then PCM, float, A-law, mu-law and ADPCM decoding and the rate change). The
// file's bytes are all it reads; refusing or decoding one never needs a large allocation or long work, so either
// is a finding (the fuzzer's malloc and time limits), as is any read past the input (ASan).
#include "policy/WaveCheck.h"
#include "policy/WaveDecoder.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using quillfin::policy::WaveCheck;
using quillfin::policy::WaveDecoder;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// The rates the program's sound output opens at.
constexpr std::array kOutputRates{22050, 44100, 48000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input's own bytes, in a buffer of exactly their size, so any read past them is seen.
    const std::vector<unsigned char> bytes(data, data + size);
    const int outputRate = kOutputRates[size % kOutputRates.size()];
    const WaveDecoder::Decoded d = WaveDecoder::decode(bytes, outputRate, "FUZZ.WAV");
    const WaveCheck::Result checked = WaveCheck::check(bytes.data(), bytes.size());
    if (!checked.ok)
        check(!d.ok, "what the shared check refuses is refused");
    if (!d.ok) {
        check(d.error.find("FUZZ.WAV") != std::string::npos, "a refusal names the file");
        check(d.samples.empty(), "a refusal plays nothing");
        return 0;
    }
    check(d.error.empty(), "a decoded sound carries no error");
    check(d.lengthMs >= 0, "a length is never negative");
    // Never longer than the check allows, with a block's rounding for compressed sound.
    check(d.lengthMs <= WaveCheck::kMaxMs + 1000, "a decoded sound is no longer than the check allows");
    const long long bound = (d.lengthMs + 1) * outputRate / 1000 + 1;
    check(static_cast<long long>(d.samples.size()) <= bound,
          "the samples are as many as the length at the output rate");
    return 0;
}
