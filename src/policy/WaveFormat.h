// WaveFormat: the RIFF/WAVE format tags and the little-endian fields its headers and samples
// are written in, for the header check and the decoders. Offsets and sizes in bytes.
#pragma once

#include <cstdint>

namespace quillfin::policy {

struct WaveFormat {
    // Format tags of the "fmt " chunk.
    static constexpr std::uint16_t kPcm = 0x0001;
    static constexpr std::uint16_t kMsAdpcm = 0x0002;
    static constexpr std::uint16_t kFloat = 0x0003;
    static constexpr std::uint16_t kALaw = 0x0006;
    static constexpr std::uint16_t kMuLaw = 0x0007;
    static constexpr std::uint16_t kImaAdpcm = 0x0011;
    // The real tag is then the first two bytes of the sub-format GUID, 24 bytes into the chunk.
    static constexpr std::uint16_t kExtensible = 0xfffe;

    static std::uint32_t le32(const unsigned char* p)
    {
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
               | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    static std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
};

}  // namespace quillfin::policy
