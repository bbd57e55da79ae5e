/*
 * Judges a RIFF/WAVE file by its headers alone, without looking at a sample. check walks the
 * chunks as far as the sound data, reads the format, and works out frames and playing time from
 * the data's size. A failed test leaves through refuse with ok still false. The order of the tests
 * matters: sizes are checked before the bytes they cover are read, and channels, rate and block
 * size before they divide.
 */
#include "policy/WaveCheck.h"

#include "policy/WaveFormat.h"

#include <cstring>

namespace quillfin::policy {

namespace {

WaveCheck::Result refuse(std::string reason)
{
    WaveCheck::Result r;
    r.reason = std::move(reason);
    return r;
}

bool bitsFit(std::uint16_t tag, std::uint16_t bits)
{
    switch (tag) {
    case WaveFormat::kPcm: return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case WaveFormat::kFloat: return bits == 32;
    case WaveFormat::kALaw:
    case WaveFormat::kMuLaw: return bits == 8;
    case WaveFormat::kMsAdpcm:
    case WaveFormat::kImaAdpcm: return bits == 4;
    default: return false;
    }
}

std::string seconds(long long ms)
{
    std::string text = std::to_string(ms / 1000);
    // Adding 1000 keeps the fraction's leading zeros: 10050 ms gives 1050, cut to 050, so the text
    // is 10.050 s.
    if (ms % 1000 != 0) {
        const std::string fraction = std::to_string(1000 + ms % 1000);
        text += "." + fraction.substr(1);
    }
    return text + " s";
}

}  // namespace

WaveCheck::Result WaveCheck::check(const unsigned char* bytes, std::size_t size)
{
    if (size > kMaxFileBytes)
        return refuse("the file is " + std::to_string(size) + " bytes, more than a sound file may hold");
    // The size is tested first, so the comparisons stay within the 12 bytes of the file header.
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return refuse("not a RIFF/WAVE file");

    // The chunks, walked by their own lengths, which are checked against what the file holds:
    // a header that claims more than the file has is damage, whatever it claims.
    const unsigned char* fmt = nullptr;
    std::uint32_t fmtBytes = 0;
    std::uint64_t dataBytes = 0;
    std::size_t dataOffset = 0;
    bool data = false;
    std::size_t at = 12;
    while (!data) {
        // The subtraction cannot wrap: at grows by a length already held against what is left, and
        // by the padding byte only while it is below size.
        if (size - at < 8)
            return refuse(fmt ? "no sound data in the file" : "no format chunk in the file");
        const unsigned char* id = bytes + at;
        const std::uint32_t length = WaveFormat::le32(bytes + at + 4);
        at += 8;
        const std::size_t left = size - at;
        if (std::memcmp(id, "data", 4) == 0) {
            if (!fmt)
                return refuse("the sound data comes before its format");
            if (length > left)
                return refuse("the header claims " + std::to_string(length) + " bytes of sound, the file holds "
                              + std::to_string(left));
            dataBytes = length;
            dataOffset = at;
            data = true;
            continue;
        }
        // Compared with the bytes left instead of adding length to at, a sum that could wrap where
        // size_t has 32 bits.
        if (length > left)
            return refuse("a chunk runs past the end of the file");
        // The first format chunk counts; a later one is stepped over like any unknown chunk.
        if (std::memcmp(id, "fmt ", 4) == 0 && !fmt) {
            fmt = bytes + at;
            fmtBytes = length;
        }
        at += length;
        if (length % 2 != 0 && at < size)
            ++at;  // chunks start on even offsets
    }

    // The fields read below end at byte 16. fmt is set by now, since data without a format was
    // refused in the loop.
    if (fmtBytes < 16)
        return refuse("the format chunk is too short");
    std::uint16_t tag = WaveFormat::le16(fmt);
    const int channels = WaveFormat::le16(fmt + 2);
    const std::uint32_t rate = WaveFormat::le32(fmt + 4);
    const std::uint16_t blockAlign = WaveFormat::le16(fmt + 12);
    const std::uint16_t bits = WaveFormat::le16(fmt + 14);
    if (tag == WaveFormat::kExtensible) {
        if (fmtBytes < 40)
            return refuse("the extensible format chunk is too short");
        tag = WaveFormat::le16(fmt + 24);  // the first two bytes of the sub-format's GUID
        if (tag != WaveFormat::kPcm && tag != WaveFormat::kFloat)
            return refuse("an encoding that is not supported");
    }
    if (!bitsFit(tag, bits))
        return refuse("an encoding or sample size that is not supported (format " + std::to_string(tag) + ", "
                      + std::to_string(bits) + " bits)");
    if (channels < 1 || channels > kMaxChannels)
        return refuse(std::to_string(channels) + " channels");
    if (rate < kMinRate || rate > kMaxRate)
        return refuse("a sample rate of " + std::to_string(rate) + " Hz");

    Result r;
    r.rate = rate;
    r.channels = channels;
    r.bitsPerSample = bits;
    r.dataBytes = dataBytes;
    r.dataOffset = dataOffset;
    r.encoding = tag;
    const auto uchannels = static_cast<std::uint64_t>(channels);
    if (tag == WaveFormat::kMsAdpcm || tag == WaveFormat::kImaAdpcm) {
        // Blocks of a few header samples per channel and then two samples a byte: never more
        // frames than two per byte per channel plus two per block.
        if (blockAlign < 4 * channels)
            return refuse("a block size too small for its channels");
        // For mono blocks of 256 bytes and 1024 bytes of data this gives 2048 + 2 * 5 = 2058
        // frames; the extra block allows for a last one that is cut short.
        r.frames = dataBytes * 2 / uchannels + 2 * (dataBytes / blockAlign + 1);
    } else {
        // At least 1, since channels is at least 1 and the sample sizes left here at least 8 bits;
        // 16-bit stereo gives 4.
        const std::uint64_t frameBytes = uchannels * bits / 8;
        if (blockAlign != frameBytes)
            return refuse("a block size that does not match its channels and sample size");
        // SDL takes a sound cut part-way through a frame as a damaged file.
        if (dataBytes % frameBytes != 0)
            return refuse("the sound data ends part-way through a sample");
        r.frames = dataBytes / frameBytes;
    }
    // Catches an empty data chunk of uncompressed sound. The ADPCM estimate is never below 2, so
    // an empty one passes here and decode turns it down.
    if (r.frames == 0)
        return refuse("no sound in the file");
    // Rounded up, so a sound even one frame over the limit is refused: 44101 frames at 44100 Hz
    // count as 1001 ms.
    r.lengthMs = static_cast<long long>((r.frames * 1000 + rate - 1) / rate);
    if (r.lengthMs > kMaxMs)
        return refuse("it plays " + seconds(r.lengthMs) + ", longer than the " + seconds(kMaxMs) + " a sound may last");
    r.ok = true;
    return r;
}

std::string WaveCheck::notAnswered(std::chrono::milliseconds bound)
{
    const long long ms = bound.count();
    // A bound of 10000 reads as 10 s, one of 1500 as 1500 ms.
    const std::string within = ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
    return "it did not answer within " + within + " (the file system does not answer)";
}

}  // namespace quillfin::policy
