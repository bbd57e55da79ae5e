#include "libretro/WaveReader.h"

#include "policy/WaveCheck.h"
#include "policy/WaveFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quillfin::libretro {

namespace {

using policy::WaveCheck;
using policy::WaveFormat;

WaveReader::Decoded failure(std::string text)
{
    WaveReader::Decoded d;
    d.error = std::move(text);
    return d;
}

// G.711 expansions, to 16-bit linear.
int fromALaw(unsigned char a)
{
    a ^= 0x55;
    const int exponent = (a >> 4) & 7;
    const int mantissa = a & 0x0f;
    int v = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    return (a & 0x80) ? v : -v;
}

int fromMuLaw(unsigned char u)
{
    u = static_cast<unsigned char>(~u);
    const int exponent = (u >> 4) & 7;
    const int mantissa = u & 0x0f;
    const int v = (((mantissa << 3) + 0x84) << exponent) - 0x84;
    return (u & 0x80) ? -v : v;
}

// One sample of one channel as a value in [-1, 1].
double sampleAt(const unsigned char* p, std::uint16_t tag, int bits)
{
    if (tag == WaveFormat::kFloat) {
        float f;
        std::memcpy(&f, p, sizeof f);
        return std::isfinite(f) ? std::clamp(static_cast<double>(f), -1.0, 1.0) : 0.0;
    }
    if (tag == WaveFormat::kALaw)
        return fromALaw(p[0]) / 32768.0;
    if (tag == WaveFormat::kMuLaw)
        return fromMuLaw(p[0]) / 32768.0;
    switch (bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0;
    case 16: return static_cast<std::int16_t>(WaveFormat::le16(p)) / 32768.0;
    case 24: {
        std::int32_t v = static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16);
        if (v & 0x800000)
            v -= 0x1000000;
        return v / 8388608.0;
    }
    default: return static_cast<std::int32_t>(WaveFormat::le32(p)) / 2147483648.0;
    }
}

}  // namespace

WaveReader::Decoded WaveReader::decode(const std::vector<unsigned char>& bytes, int outputRate, const std::string& name)
{
    const WaveCheck::Result checked = WaveCheck::check(bytes.data(), bytes.size());
    if (!checked.ok)
        return failure("Cannot play sound file '" + name + "': " + checked.reason);
    const std::uint16_t tag = checked.encoding;
    if (tag != WaveFormat::kPcm && tag != WaveFormat::kFloat && tag != WaveFormat::kALaw && tag != WaveFormat::kMuLaw)
        return failure("Cannot play sound file '" + name + "': ADPCM sound is not played here");
    const int channels = checked.channels;
    const int bits = checked.bitsPerSample;
    const std::size_t sampleBytes = static_cast<std::size_t>((bits + 7) / 8);
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * sampleBytes;
    if (frameBytes == 0)
        return failure("Cannot play sound file '" + name + "': it holds no samples");
    // The check has held the data to what the file holds.
    const unsigned char* data = bytes.data() + checked.dataOffset;
    const std::size_t frames = static_cast<std::size_t>(checked.dataBytes) / frameBytes;

    std::vector<double> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int ch = 0; ch < channels; ++ch)
            sum += sampleAt(data + f * frameBytes + static_cast<std::size_t>(ch) * sampleBytes, tag, bits);
        mono[f] = sum / channels;
    }

    Decoded d;
    d.ok = true;
    d.lengthMs = checked.lengthMs;
    const double step = static_cast<double>(checked.rate) / outputRate;
    const std::size_t outFrames =
        frames == 0 ? 0 : static_cast<std::size_t>(static_cast<double>(frames) * outputRate / checked.rate);
    d.samples.resize(outFrames);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const std::size_t k = static_cast<std::size_t>(at);
        const double frac = at - static_cast<double>(k);
        const double a = mono[std::min(k, frames - 1)];
        const double b = mono[std::min(k + 1, frames - 1)];
        const double v = std::clamp((a + (b - a) * frac) * 32768.0, -32768.0, 32767.0);
        d.samples[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return d;
}

WaveReader::Decoded WaveReader::fromFile(const std::string& path, int outputRate)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p = fs::u8path(path);
    const fs::file_status status = fs::status(p, ec);
    if (ec || !fs::exists(status))
        return failure("Cannot open sound file '" + path + "': it does not exist");
    if (!fs::is_regular_file(status))
        return failure("Cannot open sound file '" + path + "': it is not a regular file");
    const std::uintmax_t size = fs::file_size(p, ec);
    if (ec || size > WaveCheck::kMaxFileBytes)
        return failure("Cannot play sound file '" + path + "': it is larger than "
                       + std::to_string(WaveCheck::kMaxFileBytes >> 20) + " MiB");
    std::ifstream in(p, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return failure("Cannot read sound file '" + path + "'");
    return decode(bytes, outputRate, path);
}

}  // namespace quillfin::libretro
