/*
 * Turns the bytes of a wave file into 16-bit mono at the output rate. A file is read whole and
 * passed to decode, which runs the header check first, since the offsets, counts and encoding used
 * afterwards come from its result. ADPCM is then unpacked block by block into a list per channel,
 * while the other encodings are read sample by sample. Both ways average the channels into values
 * around [-1, 1] and end in the same resampling step. Nothing is kept between calls, and failures
 * come back as a text in the result.
 */
#include "libretro/WaveReader.h"

#include "policy/WaveCheck.h"
#include "policy/WaveFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>

namespace quillfin::libretro {

namespace {

using policy::WaveCheck;
using policy::WaveFormat;

// Leaves ok at its default of false and the samples empty, so callers need to look at ok alone.
WaveReader::Decoded failure(std::string text)
{
    WaveReader::Decoded d;
    d.error = std::move(text);
    return d;
}

// G.711 expansions, to 16-bit linear.
int fromALaw(unsigned char a)
{
    // A-law is stored with every other bit inverted; this restores them before the fields are cut
    // out.
    a ^= 0x55;
    const int exponent = (a >> 4) & 7;
    const int mantissa = a & 0x0f;
    // Segment 0 is linear, the others have an implied leading one (0x100); the 8 puts the value in
    // the middle of its step. Byte 0xD5 becomes 0x80 after the XOR, so exponent and mantissa are 0
    // and the result is +8. A set top bit means positive here, the reverse of mu-law.
    int v = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    return (a & 0x80) ? v : -v;
}

int fromMuLaw(unsigned char u)
{
    // Mu-law bytes are stored complemented: 0xFF turns into 0 and decodes to (0 + 132) - 132 = 0,
    // silence. Byte 0x00 turns into 0xFF and gives -((252 << 7) - 132) = -32124.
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
        // Copied rather than cast, since the sample may lie at an address not aligned for a float.
        float f;
        std::memcpy(&f, p, sizeof f);
        // NaN and infinity become silence; they would otherwise spread through the channel average
        // and the interpolation.
        return std::isfinite(f) ? std::clamp(static_cast<double>(f), -1.0, 1.0) : 0.0;
    }
    if (tag == WaveFormat::kALaw)
        return fromALaw(p[0]) / 32768.0;
    if (tag == WaveFormat::kMuLaw)
        return fromMuLaw(p[0]) / 32768.0;
    switch (bits) {
    // 8-bit PCM is unsigned around 128, unlike the wider widths: 0 gives -1, 128 gives 0 and 255
    // gives about 0.992.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0;
    case 16: return static_cast<std::int16_t>(WaveFormat::le16(p)) / 32768.0;
    case 24: {
        // The three bytes fill only the low 24 bits, so the sign is extended by hand: 0xFFFFFF is
        // 16777215, less 16777216 is -1.
        std::int32_t v = static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16);
        if (v & 0x800000)
            v -= 0x1000000;
        return v / 8388608.0;
    }
    // Four bytes are read for every width not named above, so only 32-bit samples may come this
    // way.
    default: return static_cast<std::int32_t>(WaveFormat::le32(p)) / 2147483648.0;
    }
}

// The "fmt " chunk's bytes, found by walking the RIFF chunks (the check has passed the file).
std::span<const unsigned char> formatChunk(const std::vector<unsigned char>& bytes)
{
    // The chunks start after the 12 bytes of "RIFF", the size and "WAVE".
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = WaveFormat::le32(bytes.data() + at + 4);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0)
            return {bytes.data() + at + 8, std::min<std::size_t>(size, bytes.size() - at - 8)};
        // Chunks are padded to an even length and the pad byte is not in the size: a chunk of 17
        // bytes moves the walk on by 8 + 17 + 1 = 26. Without it the next chunk's name would be
        // read one byte off.
        at += 8 + size + (size & 1);
    }
    return {};
}

int clamp16(int v)
{
    return std::clamp(v, -32768, 32767);
}

// IMA ADPCM (DVI): per channel a 4-byte header (first sample, step index), then 4-bit codes
// in groups of four bytes per channel, low nibble first.
void imaBlock(const unsigned char* block, std::size_t size, int channels, std::vector<std::vector<int>>& out)
{
    static constexpr int kSteps[89] = {
        7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
        31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
        130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
        544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
        2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
        9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static constexpr int kIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    // Both the block header and each group of codes take four bytes a channel, so this one size
    // serves for both.
    const std::size_t header = 4 * static_cast<std::size_t>(channels);
    if (size < header)
        return;
    std::vector<int> predictor(static_cast<std::size_t>(channels)), index(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        predictor[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(WaveFormat::le16(block + 4 * c));
        // The step index comes from the file; the clamp keeps it inside the 89 entries of kSteps,
        // here and after each code below.
        index[static_cast<std::size_t>(c)] = std::clamp(static_cast<int>(block[4 * c + 2]), 0, 88);
        out[static_cast<std::size_t>(c)].push_back(predictor[static_cast<std::size_t>(c)]);
    }
    // Bytes short of a full group are dropped. A stereo block of 1024 bytes has (1024 - 8) / 8 =
    // 127 groups, so each channel gets 1 + 127 * 8 = 1017 samples.
    const std::size_t groups = (size - header) / header;
    for (std::size_t g = 0; g < groups; ++g) {
        for (int c = 0; c < channels; ++c) {
            const unsigned char* p = block + header + g * header + 4 * static_cast<std::size_t>(c);
            int& pred = predictor[static_cast<std::size_t>(c)];
            int& idx = index[static_cast<std::size_t>(c)];
            for (int i = 0; i < 8; ++i) {
                const int code = (p[i / 2] >> (4 * (i % 2))) & 0x0f;
                const int step = kSteps[idx];
                // The change is built from shifted parts of the step, each rounded down by itself,
                // so folding them into one multiplication would give other values. With index 8
                // the step is 16, and code 5 gives 2 + 4 + 16 = 22; the index then rises by 4 to
                // 12. Bit 3 of the code is the sign.
                int diff = step >> 3;
                if (code & 1)
                    diff += step >> 2;
                if (code & 2)
                    diff += step >> 1;
                if (code & 4)
                    diff += step;
                pred = clamp16(code & 8 ? pred - diff : pred + diff);
                idx = std::clamp(idx + kIndex[code], 0, 88);
                out[static_cast<std::size_t>(c)].push_back(pred);
            }
        }
    }
}

// Microsoft ADPCM: per channel a predictor number, a delta and two first samples, then 4-bit
// codes, high nibble first, the channels in turn; the predictors' coefficients are the format's.
void msBlock(const unsigned char* block, std::size_t size, int channels, const std::vector<std::pair<int, int>>& coefs,
             std::vector<std::vector<int>>& out)
{
    static constexpr int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
    const std::size_t ch = static_cast<std::size_t>(channels);
    // The header is 7 bytes a channel: 1 for the predictor number and 2 each for the delta and the
    // two samples. Each field is stored for all channels before the next field begins, hence the
    // offsets ch, 3 * ch and 5 * ch below.
    if (size < 7 * ch)
        return;
    std::vector<int> c1(ch), c2(ch), delta(ch), s1(ch), s2(ch);
    for (std::size_t c = 0; c < ch; ++c) {
        // A predictor number past the table takes the last pair. The table must not be empty, or
        // size() - 1 would wrap round; adpcm sees to that.
        const std::size_t k = std::min<std::size_t>(block[c], coefs.size() - 1);
        c1[c] = coefs[k].first;
        c2[c] = coefs[k].second;
        delta[c] = static_cast<std::int16_t>(WaveFormat::le16(block + ch + 2 * c));
        s1[c] = static_cast<std::int16_t>(WaveFormat::le16(block + 3 * ch + 2 * c));
        s2[c] = static_cast<std::int16_t>(WaveFormat::le16(block + 5 * ch + 2 * c));
        // s2 is the older of the two samples, so it is put out first.
        out[c].push_back(s2[c]);
        out[c].push_back(s1[c]);
    }
    std::size_t c = 0;
    for (std::size_t i = 7 * ch; i < size; ++i) {
        // The channel changes after every code, not every byte: in stereo the high nibble belongs
        // to channel 0 and the low one to channel 1.
        for (const int code : {block[i] >> 4, block[i] & 0x0f}) {
            const int predicted = (s1[c] * c1[c] + s2[c] * c2[c]) / 256;
            // The code is a signed 4-bit number, so 15 stands for -1 and 8 for -8.
            const int sample = clamp16(predicted + (code >= 8 ? code - 16 : code) * delta[c]);
            s2[c] = s1[c];
            s1[c] = sample;
            // The floor keeps the delta from shrinking to nothing, after which no code could move
            // the sound: a delta of 16 with code 0 would become 230 * 16 / 256 = 14 and is held at
            // 16.
            delta[c] = std::max(16, kAdapt[code] * delta[c] / 256);
            out[c].push_back(sample);
            c = (c + 1) % ch;
        }
    }
}

// The ADPCM sound as one list of 16-bit values per channel; empty when the format lacks what
// its blocks need.
std::vector<std::vector<int>> adpcm(const std::vector<unsigned char>& bytes, const WaveCheck::Result& checked)
{
    const std::span<const unsigned char> fmt = formatChunk(bytes);
    std::vector<std::vector<int>> out(static_cast<std::size_t>(checked.channels));
    if (fmt.size() < 16)
        return {};
    const std::size_t blockAlign = WaveFormat::le16(fmt.data() + 12);
    // These pairs serve when the format chunk carries no table of its own, or one that is cut
    // short.
    std::vector<std::pair<int, int>> coefs{{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                           {240, 0}, {460, -208}, {392, -232}};
    if (checked.encoding == WaveFormat::kMsAdpcm && fmt.size() >= 22) {
        const std::size_t count = WaveFormat::le16(fmt.data() + 20);
        // The count is believed only when the chunk really holds that many pairs of 4 bytes: 7
        // pairs need 22 + 28 = 50 bytes. The table is replaced whole or not at all, and never by
        // an empty one.
        if (count > 0 && fmt.size() >= 22 + 4 * count) {
            coefs.clear();
            for (std::size_t k = 0; k < count; ++k)
                coefs.emplace_back(static_cast<std::int16_t>(WaveFormat::le16(fmt.data() + 22 + 4 * k)),
                                   static_cast<std::int16_t>(WaveFormat::le16(fmt.data() + 24 + 4 * k)));
        }
    }
    const unsigned char* data = bytes.data() + checked.dataOffset;
    for (std::size_t at = 0; at < checked.dataBytes; at += blockAlign) {
        // The last block may be shorter than the rest; if it lacks even its header, the block
        // decoders add nothing for it.
        const std::size_t size = std::min<std::size_t>(blockAlign, static_cast<std::size_t>(checked.dataBytes) - at);
        if (checked.encoding == WaveFormat::kImaAdpcm)
            imaBlock(data + at, size, checked.channels, out);
        else
            msBlock(data + at, size, checked.channels, coefs, out);
    }
    return out;
}

}  // namespace

// Checks, unpacks to mono and resamples; the name serves only for the error texts.
WaveReader::Decoded WaveReader::decode(const std::vector<unsigned char>& bytes, int outputRate, const std::string& name)
{
    const WaveCheck::Result checked = WaveCheck::check(bytes.data(), bytes.size());
    if (!checked.ok)
        return failure("Cannot play sound file '" + name + "': " + checked.reason);
    const std::uint16_t tag = checked.encoding;
    const int channels = checked.channels;
    std::vector<double> mono;
    if (tag == WaveFormat::kImaAdpcm || tag == WaveFormat::kMsAdpcm) {
        const std::vector<std::vector<int>> decoded = adpcm(bytes, checked);
        if (decoded.empty())
            return failure("Cannot play sound file '" + name + "': its ADPCM format is incomplete");
        mono.resize(decoded[0].size());
        for (std::size_t f = 0; f < mono.size(); ++f) {
            double sum = 0;
            // The first channel sets the length. Codes can run out partway through the channels,
            // so one that ends earlier counts as silence for the missing frames.
            for (const std::vector<int>& ch : decoded)
                sum += (f < ch.size() ? ch[f] : 0) / 32768.0;
            mono[f] = sum / channels;
        }
        return resampled(mono, checked, outputRate);
    }
    const int bits = checked.bitsPerSample;
    const std::size_t sampleBytes = static_cast<std::size_t>((bits + 7) / 8);
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * sampleBytes;
    if (frameBytes == 0)
        return failure("Cannot play sound file '" + name + "': it holds no samples");
    // The check has held the data to what the file holds.
    const unsigned char* data = bytes.data() + checked.dataOffset;
    // The division drops an incomplete last frame: 10 bytes of 4-byte frames make 2 frames.
    const std::size_t frames = static_cast<std::size_t>(checked.dataBytes) / frameBytes;
    mono.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int ch = 0; ch < channels; ++ch)
            sum += sampleAt(data + f * frameBytes + static_cast<std::size_t>(ch) * sampleBytes, tag, bits);
        mono[f] = sum / channels;
    }
    return resampled(mono, checked, outputRate);
}

// Walks the output samples and reads the input at fractional places. From 22050 to 44100 Hz the
// step is 0.5, so output 3 lies at 1.5, halfway between inputs 1 and 2. A sound with no frames
// succeeds with no samples.
WaveReader::Decoded WaveReader::resampled(const std::vector<double>& mono, const policy::WaveCheck::Result& checked,
                                          int outputRate)
{
    const std::size_t frames = mono.size();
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
        // Past the last frame there is no neighbour to blend with, so the last value is held.
        const double b = mono[std::min(k + 1, frames - 1)];
        // Full scale, 1.0, would be 32768, one more than 16 bits can hold; it is clamped to 32767
        // before the cast.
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
    // The size is tested before the buffer is made, so an oversized file costs no memory.
    const std::uintmax_t size = fs::file_size(p, ec);
    if (ec || size > WaveCheck::kMaxFileBytes)
        return failure("Cannot play sound file '" + path + "': it is larger than "
                       + std::to_string(WaveCheck::kMaxFileBytes >> 20) + " MiB");
    std::ifstream in(p, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // A read that ends early, as when the file shrank after its size was taken, is a failure, not
    // a shorter sound.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return failure("Cannot read sound file '" + path + "'");
    return decode(bytes, outputRate, path);
}

}  // namespace quillfin::libretro
