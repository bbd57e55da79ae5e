/*
 * Turns a sound file into 16-bit mono samples at the output's rate. fromFile has a reader fetch
 * the bytes within a time bound and passes them to decode, which has WaveCheck judge them, decodes
 * to mono values in [-1, 1] at the file's own rate, and then resamples. The helpers index by
 * channel count, sample size and block size without testing them, so they must run only on what
 * the check has accepted. A file that cannot be read or is refused comes back with ok false and a
 * message.
 */
#include "policy/WaveDecoder.h"

#include "policy/WaveCheck.h"
#include "policy/WaveFormat.h"
#include "store/BoundedWork.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

namespace quillfin::policy {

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
        // A NaN would pass through the clamp unchanged and reach the rounding in decode, so what
        // is not finite becomes silence.
        return std::isfinite(f) ? std::clamp(static_cast<double>(f), -1.0, 1.0) : 0.0;
    }
    switch (bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1.0 and 255 gives 127 / 128.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0;
    case 16: return static_cast<std::int16_t>(WaveFormat::le16(p)) / 32768.0;
    case 24: {
        std::int32_t v = static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16);
        // Extends the sign from bit 23: 0xFFFFFF is 16777215, less 16777216 gives -1.
        if (v & 0x800000)
            v -= 0x1000000;
        return v / 8388608.0;
    }
    default: return static_cast<std::int32_t>(WaveFormat::le32(p)) / 2147483648.0;
    }
}

// G.711 companding, as the telephone formats store a sample in a byte.
double muLaw(unsigned char byte)
{
    const int u = ~byte & 0xff;
    // The bias 0x84 is added before the shift and taken off after it. Byte 0xFF inverts to 0 and
    // gives 132 - 132 = 0; byte 0x80 inverts to 0x7F and gives (252 << 7) - 132 = 32124.
    const int magnitude = (((u & 0x0f) << 3) + 0x84) << ((u >> 4) & 7);
    return ((u & 0x80) ? 0x84 - magnitude : magnitude - 0x84) / 32768.0;
}

double aLaw(unsigned char byte)
{
    const int a = byte ^ 0x55;
    const int exponent = (a >> 4) & 7;
    const int mantissa = a & 0x0f;
    // Exponents 0 and 1 share one step size, and the higher ones double it each time. Byte 0xD5
    // becomes 0x80 and gives 8, the smallest positive value; 0xAA becomes 0xFF and gives 504 << 6
    // = 32256.
    const int magnitude = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    // A set top bit means positive here, the reverse of the test in muLaw.
    return ((a & 0x80) ? magnitude : -magnitude) / 32768.0;
}

// The fmt chunk's block size: the check has walked the same chunks and found them whole.
std::uint16_t blockAlignOf(const std::vector<unsigned char>& bytes)
{
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = WaveFormat::le32(&bytes[at + 4]);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 8 + 14 <= bytes.size())
            return WaveFormat::le16(&bytes[at + 8 + 12]);
        // An odd chunk is followed by a padding byte: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return 0;
}

std::int16_t clamp16(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// IMA ADPCM: per block and channel a 4-byte header (the first sample and the step's index),
// then groups of 4 bytes a channel, 8 samples a group, the low nibble first.
std::vector<double> imaAdpcm(const unsigned char* data, std::size_t size, int channels, std::size_t block)
{
    // Indexed by the whole nibble; bit 3 is only the sign, so both halves are alike. Small
    // differences lower the step index by one, large ones raise it by up to 8.
    static constexpr int kIndexStep[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    static constexpr int kSteps[89] = {
        7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
        31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
        130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
        544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
        2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
        9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    const auto ch = static_cast<std::size_t>(channels);
    std::vector<double> mono;
    // A tail too short for its headers is dropped; a cut block with whole headers is decoded as
    // far as its whole groups go.
    for (std::size_t start = 0; start + 4 * ch <= size; start += block) {
        const std::size_t end = std::min(size, start + block);
        // The subtraction cannot wrap, since the check refuses blocks under 4 bytes a channel. A
        // stereo block of 2048 bytes has 2040 / 8 = 255 groups, so 1 + 255 * 8 = 2041 samples a
        // channel.
        const std::size_t groups = (end - start - 4 * ch) / (4 * ch);
        std::vector<std::vector<int>> out(ch);
        for (std::size_t c = 0; c < ch; ++c) {
            const unsigned char* h = data + start + 4 * c;
            int sample = static_cast<std::int16_t>(WaveFormat::le16(h));
            // The header byte can hold up to 255, but kSteps ends at 88.
            int index = std::clamp(static_cast<int>(h[2]), 0, 88);
            out[c].push_back(sample);
            for (std::size_t g = 0; g < groups; ++g) {
                // The channels' groups alternate: in stereo, channel 1's group g starts 8 * g + 4
                // bytes after the headers.
                const unsigned char* p = data + start + 4 * ch + (g * ch + c) * 4;
                for (int n = 0; n < 8; ++n) {
                    const int nibble = (p[n / 2] >> ((n % 2) * 4)) & 0x0f;
                    const int step = kSteps[index];
                    // The eighth of a step is added whatever the nibble, so even 0 moves the
                    // sample once the step reaches 8. Nibble 5 at step 16 gives 2 + 4 + 16 = 22,
                    // and 13 gives -22.
                    int diff = step >> 3;
                    if (nibble & 1)
                        diff += step >> 2;
                    if (nibble & 2)
                        diff += step >> 1;
                    if (nibble & 4)
                        diff += step;
                    sample = clamp16((nibble & 8) ? sample - diff : sample + diff);
                    index = std::clamp(index + kIndexStep[nibble], 0, 88);
                    out[c].push_back(sample);
                }
            }
        }
        for (std::size_t i = 0; i < out[0].size(); ++i) {
            double sum = 0;
            for (std::size_t c = 0; c < ch; ++c)
                sum += out[c][i] / 32768.0;
            // The average, not the sum, so channels at full scale together stay within [-1, 1].
            mono.push_back(sum / channels);
        }
    }
    return mono;
}

// Microsoft ADPCM with the format's seven standard predictors: per block and channel a
// predictor, a step and two starting samples, then a nibble a sample, the high one first,
// the channels taking turns.
std::vector<double> msAdpcm(const unsigned char* data, std::size_t size, int channels, std::size_t block)
{
    // Weights in 256ths for the last sample and the one before it. Predictor 1 continues a
    // straight line: 90 then 100 gives (100 * 512 - 90 * 256) / 256 = 110.
    static constexpr int kCoef1[7] = {256, 512, 0, 192, 240, 460, 392};
    static constexpr int kCoef2[7] = {0, -256, 0, 64, 0, -208, -232};
    // Factors in 256ths: 230 shrinks the step, 768 triples it. The floor of 16 applied with them
    // keeps the step from reaching 0, which no factor could raise again.
    static constexpr int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
    // 768 is the largest factor in kAdapt, so a step held to this bound can be multiplied by any
    // of them within an int.
    static constexpr int kMaxDelta = std::numeric_limits<int>::max() / 768;
    const auto ch = static_cast<std::size_t>(channels);
    std::vector<double> mono;
    for (std::size_t start = 0; start + 7 * ch <= size; start += block) {
        const std::size_t end = std::min(size, start + block);
        const unsigned char* h = data + start;
        std::vector<int> predictor(ch), delta(ch), s1(ch), s2(ch);
        for (std::size_t c = 0; c < ch; ++c) {
            // There are seven predictors, so a larger header byte is held to the last instead of
            // reading past the tables.
            predictor[c] = std::min<int>(h[c], 6);
            // The header is grouped by field, not by channel: in stereo the predictors are at
            // bytes 0 and 1, the steps at 2 and 4, s1 at 6 and 8, s2 at 10 and 12.
            delta[c] = static_cast<std::int16_t>(WaveFormat::le16(h + ch + 2 * c));
            s1[c] = static_cast<std::int16_t>(WaveFormat::le16(h + 3 * ch + 2 * c));
            s2[c] = static_cast<std::int16_t>(WaveFormat::le16(h + 5 * ch + 2 * c));
        }
        const auto frame = [&](const std::vector<int>& v) {
            double sum = 0;
            for (std::size_t c = 0; c < ch; ++c)
                sum += v[c] / 32768.0;
            mono.push_back(sum / channels);
        };
        // s2 is the older of the two starting samples, so it is played first.
        frame(s2);
        frame(s1);
        std::vector<int> now(ch);
        std::size_t c = 0;
        for (std::size_t at = start + 7 * ch; at < end; ++at) {
            for (const int nibble : {data[at] >> 4, data[at] & 0x0f}) {
                // The nibble is a signed 4-bit number: 7 stays 7, 8 means -8 and 15 means -1.
                const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
                const int predicted = (s1[c] * kCoef1[predictor[c]] + s2[c] * kCoef2[predictor[c]]) / 256;
                const int sample = clamp16(predicted + signedNibble * delta[c]);
                // s2 must take the old s1 before s1 is overwritten, or the next prediction would
                // see the same sample twice.
                s2[c] = s1[c];
                s1[c] = sample;
                // A run of large nibbles grows the step by up to three times a sample; held
                // below where the next growth would overflow, where every sample is full scale.
                delta[c] = std::clamp(kAdapt[nibble] * delta[c] / 256, 16, kMaxDelta);
                now[c] = sample;
                // c runs on from nibble to nibble: in mono a byte holds two frames, in stereo one.
                // A frame is added once all its channels have a sample, so an unfinished one at
                // the block's end is dropped.
                if (++c == ch) {
                    frame(now);
                    c = 0;
                }
            }
        }
    }
    return mono;
}

}  // namespace

WaveDecoder::Decoded WaveDecoder::decode(const std::vector<unsigned char>& bytes, int outputRate,
                                         const std::string& name)
{
    const WaveCheck::Result checked = WaveCheck::check(bytes.data(), bytes.size());
    if (!checked.ok)
        return failure("Cannot play sound file '" + name + "': " + checked.reason);
    const std::uint16_t tag = checked.encoding;
    const int channels = checked.channels;
    const int bits = checked.bitsPerSample;
    // The check has held the data to what the file holds.
    const unsigned char* data = bytes.data() + checked.dataOffset;
    const auto dataBytes = static_cast<std::size_t>(checked.dataBytes);

    std::vector<double> mono;
    if (tag == WaveFormat::kImaAdpcm || tag == WaveFormat::kMsAdpcm) {
        const std::size_t block = blockAlignOf(bytes);
        if (block == 0)
            return failure("Cannot play sound file '" + name + "': it gives no block size");
        mono = tag == WaveFormat::kImaAdpcm ? imaAdpcm(data, dataBytes, channels, block)
                                            : msAdpcm(data, dataBytes, channels, block);
        // Reached when the data is shorter than the headers of a single block.
        if (mono.empty())
            return failure("Cannot play sound file '" + name + "': no whole block of sound");
    } else {
        const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
        // Divides without remainder: the check has refused data that ends inside a frame.
        const std::size_t count = dataBytes / frameBytes;
        mono.resize(count);
        for (std::size_t f = 0; f < count; ++f) {
            double sum = 0;
            for (int ch = 0; ch < channels; ++ch) {
                const unsigned char* p = data + f * frameBytes + static_cast<std::size_t>(ch * bits / 8);
                sum += tag == WaveFormat::kMuLaw  ? muLaw(*p)
                       : tag == WaveFormat::kALaw ? aLaw(*p)
                                                  : sampleAt(p, tag, bits);
            }
            mono[f] = sum / channels;
        }
    }
    const std::size_t frames = mono.size();

    Decoded d;
    d.ok = true;
    // As long as what was decoded: the check only bounds a compressed sound's length.
    d.lengthMs = static_cast<long long>((frames * 1000 + checked.rate - 1) / checked.rate);
    // File frames per output sample: 22050 Hz to 44100 Hz gives 0.5, so output sample 3 lies at
    // 1.5, halfway between mono[1] and mono[2]. outputRate must be above zero.
    const double step = static_cast<double>(checked.rate) / outputRate;
    const std::size_t outFrames =
        frames == 0 ? 0 : static_cast<std::size_t>(static_cast<double>(frames) * outputRate / checked.rate);
    d.samples.resize(outFrames);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const std::size_t k = static_cast<std::size_t>(at);
        const double frac = at - static_cast<double>(k);
        const double a = mono[std::min(k, frames - 1)];
        // Past the last frame there is nothing to lean towards, so the last one is held.
        const double b = mono[std::min(k + 1, frames - 1)];
        // Full scale 1.0 would be 32768, one more than 16 bits hold, so it is clamped before the
        // rounding.
        const double v = std::clamp((a + (b - a) * frac) * 32768.0, -32768.0, 32767.0);
        d.samples[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return d;
}

WaveDecoder::Decoded WaveDecoder::fromFile(const std::string& path, int outputRate)
{
    return fromFile(path, outputRate, WaveCheck::kReadWait, readFile);
}

WaveDecoder::Decoded WaveDecoder::fromFile(const std::string& path, int outputRate, std::chrono::milliseconds bound,
                                           Reader reader)
{
    // The task owns the reader and a copy of path, so it does not depend on how long this call's
    // arguments live.
    std::optional<FileBytes> file =
        store::BoundedWork::run<FileBytes>(bound, [reader = std::move(reader), path] { return reader(path); });
    if (!file)
        return failure("Cannot read sound file '" + path + "': " + WaveCheck::notAnswered(bound));
    // The read came back in time but failed; its own message is passed on.
    if (!file->ok)
        return failure(std::move(file->error));
    return decode(file->bytes, outputRate, path);
}

WaveDecoder::FileBytes WaveDecoder::readFile(const std::string& path)
{
    const auto refused = [](std::string text) {
        FileBytes r;
        r.error = std::move(text);
        return r;
    };
    namespace fs = std::filesystem;
    std::error_code ec;
    // UTF-8 as such: the path converts to the wide name Windows opens, with no Win32 call here,
    // so the decoding builds and is tried on any platform.
    const fs::path p(std::u8string(path.begin(), path.end()));
    const fs::file_status status = fs::status(p, ec);
    if (ec || !fs::exists(status))
        return refused("Cannot open sound file '" + path + "': it does not exist");
    if (!fs::is_regular_file(status))
        return refused("Cannot open sound file '" + path + "': it is not a regular file");
    // Asked before the buffer is sized, so a huge file costs no memory.
    const std::uintmax_t size = fs::file_size(p, ec);
    if (ec || size > WaveCheck::kMaxFileBytes)
        return refused("Cannot play sound file '" + path + "': it is larger than "
                       + std::to_string(WaveCheck::kMaxFileBytes >> 20) + " MiB");
    std::ifstream in(p, std::ios::binary);
    FileBytes r;
    r.bytes.resize(static_cast<std::size_t>(size));
    // Fewer bytes than the size given above make the read fail, so a file that shrank meanwhile is
    // refused. An empty file passes here and is turned down by the check.
    if (!in || !in.read(reinterpret_cast<char*>(r.bytes.data()), static_cast<std::streamsize>(r.bytes.size())))
        return refused("Cannot read sound file '" + path + "'");
    r.ok = true;
    return r;
}

}  // namespace quillfin::policy
