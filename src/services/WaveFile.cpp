#include "services/WaveFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace quillfin::services {

namespace {

// Format tags of the sample encodings the sound output decodes.
constexpr std::uint16_t kPcm = 0x0001;
constexpr std::uint16_t kFloat = 0x0003;
constexpr std::uint16_t kALaw = 0x0006;
constexpr std::uint16_t kMuLaw = 0x0007;
constexpr std::uint16_t kExtensible = 0xfffe;

std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t u32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
           | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

WaveFile::Info failure(const std::string& path, const std::string& why)
{
    WaveFile::Info r;
    r.error = "Cannot read sound file '" + path + "' as WAV: " + why;
    return r;
}

}  // namespace

WaveFile::Info WaveFile::inspect(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        Info r;
        r.error = "Cannot open sound file '" + path + "': " + std::strerror(errno);
        return r;
    }
    const std::streamoff size = file.tellg();
    file.seekg(0);
    unsigned char riff[12];
    if (size < 12 || !file.read(reinterpret_cast<char*>(riff), sizeof riff))
        return failure(path, "too short for a RIFF header");
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return failure(path, "not a RIFF/WAVE file");

    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    bool haveFormat = false;
    std::streamoff at = 12;
    while (at + 8 <= size) {
        unsigned char head[8];
        file.seekg(at);
        if (!file.read(reinterpret_cast<char*>(head), sizeof head))
            break;
        const std::uint32_t length = u32(head + 4);
        const std::streamoff body = at + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (length < 16 || body + length > size)
                return failure(path, "format chunk cut short");
            std::vector<unsigned char> fmt(length);
            file.read(reinterpret_cast<char*>(fmt.data()), static_cast<std::streamsize>(length));
            format = u16(&fmt[0]);
            channels = u16(&fmt[2]);
            rate = u32(&fmt[4]);
            blockAlign = u16(&fmt[12]);
            bits = u16(&fmt[14]);
            if (format == kExtensible && length >= 26)
                format = u16(&fmt[24]);  // the sub-format GUID starts with the plain tag
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat)
                return failure(path, "samples before the format chunk");
            if (format != kPcm && format != kFloat && format != kALaw && format != kMuLaw)
                return failure(path, "unsupported sample encoding " + std::to_string(format));
            if (channels == 0 || rate == 0 || bits == 0 || blockAlign != channels * ((bits + 7) / 8))
                return failure(path, "inconsistent format chunk");
            // A file cut short is damage, not a shorter sound.
            if (body + length > size || length % blockAlign != 0)
                return failure(path, "samples cut short");
            const std::uint32_t frames = length / blockAlign;
            if (frames == 0)
                return failure(path, "holds no sound");
            Info r;
            r.ok = true;
            r.lengthMs = (static_cast<long long>(frames) * 1000 + rate / 2) / rate;
            return r;
        }
        at = body + length + (length & 1);  // chunks are padded to even lengths
    }
    return failure(path, haveFormat ? "no samples" : "no format chunk");
}

}  // namespace quillfin::services
