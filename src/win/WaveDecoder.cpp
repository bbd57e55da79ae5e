/*
 * Turns a WAVE file into 16-bit mono samples at the rate the caller asks for. fromFile vets the
 * path and size, loads the whole file and hands the bytes to decode, which has WaveCheck accept
 * them before it reads a sample. The samples then pass through doubles in [-1, 1], where the
 * channels are averaged and the rate is changed by linear interpolation. A refusal comes back as a
 * Decoded with its error text.
 */
#include "win/WaveDecoder.h"

#include "policy/WaveCheck.h"
#include "policy/WaveFormat.h"
#include "win/WinText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quillfin::win {

using policy::WaveCheck;
using policy::WaveFormat;

namespace {

WaveDecoder::Decoded failure(std::string text)
{
    WaveDecoder::Decoded d;
    d.error = std::move(text);
    return d;
}

// One sample of one channel as a value in [-1, 1].
double sampleAt(const unsigned char* p, std::uint16_t tag, int bits)
{
    if (tag == WaveFormat::kFloat) {
        float f;
        std::memcpy(&f, p, sizeof f);
        // NaN and infinity become silence; clamp alone would let a NaN through to the rounding in
        // decode.
        return std::isfinite(f) ? std::clamp(static_cast<double>(f), -1.0, 1.0) : 0.0;
    }
    switch (bits) {
    // 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0.0.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0;
    case 16: return static_cast<std::int16_t>(WaveFormat::le16(p)) / 32768.0;
    case 24: {
        std::int32_t v = static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16);
        // Extends the sign from bit 23: bytes FF FF FF make 0xFFFFFF, which becomes -1.
        if (v & 0x800000)
            v -= 0x1000000;
        return v / 8388608.0;
    }
    default: return static_cast<std::int32_t>(WaveFormat::le32(p)) / 2147483648.0;
    }
}

}  // namespace

WaveDecoder::Decoded WaveDecoder::decode(const std::vector<unsigned char>& bytes, int outputRate,
                                         const std::string& name)
{
    const WaveCheck::Result checked = WaveCheck::check(bytes.data(), bytes.size());
    if (!checked.ok)
        return failure("Cannot play sound file '" + name + "': " + checked.reason);
    const std::uint16_t tag = checked.encoding;
    if (tag != WaveFormat::kPcm && tag != WaveFormat::kFloat)
        return failure("Cannot play sound file '" + name + "': only uncompressed sound is played here");

    const int channels = checked.channels;
    const int bits = checked.bitsPerSample;
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
    // The check has held the data to what the file holds.
    const unsigned char* data = bytes.data() + checked.dataOffset;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames of 4
    // bytes.
    const std::size_t frames = static_cast<std::size_t>(checked.dataBytes) / frameBytes;

    std::vector<double> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int ch = 0; ch < channels; ++ch)
            sum += sampleAt(data + f * frameBytes + static_cast<std::size_t>(ch * bits / 8), tag, bits);
        mono[f] = sum / channels;
    }

    Decoded d;
    d.ok = true;
    d.lengthMs = checked.lengthMs;
    // Source frames per output sample: from 22050 to 44100 Hz it is 0.5, so output sample 3 lies
    // at 1.5, halfway between frames 1 and 2.
    const double step = static_cast<double>(checked.rate) / outputRate;
    const std::size_t outFrames =
        frames == 0 ? 0 : static_cast<std::size_t>(static_cast<double>(frames) * outputRate / checked.rate);
    d.samples.resize(outFrames);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const std::size_t k = static_cast<std::size_t>(at);
        const double frac = at - static_cast<double>(k);
        // The last frame is held to the end: with 4 frames and a step of 0.5, sample 7 lies at 3.5
        // and both a and b are frame 3. Without frames the loop does not run, so frames - 1 cannot
        // wrap.
        const double a = mono[std::min(k, frames - 1)];
        const double b = mono[std::min(k + 1, frames - 1)];
        // 1.0 scales to 32768, one more than 16 bits hold, and is clipped to 32767.
        const double v = std::clamp((a + (b - a) * frac) * 32768.0, -32768.0, 32767.0);
        d.samples[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return d;
}

WaveDecoder::Decoded WaveDecoder::fromFile(const std::string& path, int outputRate)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(WinText::wide(path));
    const fs::file_status status = fs::status(p, ec);
    if (ec || !fs::exists(status))
        return failure("Cannot open sound file '" + path + "': it does not exist");
    if (!fs::is_regular_file(status))
        return failure("Cannot open sound file '" + path + "': it is not a regular file");
    // Asked before the buffer is made, so an oversized file is refused without being loaded.
    const std::uintmax_t size = fs::file_size(p, ec);
    if (ec || size > WaveCheck::kMaxFileBytes)
        return failure("Cannot play sound file '" + path + "': it is larger than "
                       + std::to_string(WaveCheck::kMaxFileBytes >> 20) + " MiB");
    std::ifstream in(p, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // The read also fails when fewer bytes arrive than file_size told, so a file cut short in
    // between is not decoded in part.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return failure("Cannot read sound file '" + path + "'");
    return decode(bytes, outputRate, path);
}

}  // namespace quillfin::win
