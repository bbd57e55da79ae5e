// Wave files written byte by byte for the tests: the header fields are whatever a case says,
// true or not. Sizes in bytes, rates in Hz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillfin::services::test {

inline void put(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

struct WaveHeader {
    std::uint16_t tag = 1;  // PCM
    std::uint32_t rate = 44100;
    int channels = 1;
    int bits = 16;
    std::uint32_t dataBytes = 0;  // what the data chunk claims
    int blockAlign = -1;          // -1: channels * bits / 8
};

// The RIFF header and fmt chunk, then the data chunk's header; the samples follow.
inline std::string waveHeader(const WaveHeader& h)
{
    const int align = h.blockAlign >= 0 ? h.blockAlign : h.channels * h.bits / 8;
    std::string out = "RIFF";
    put(out, 36 + h.dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, h.tag, 2);
    put(out, static_cast<std::uint32_t>(h.channels), 2);
    put(out, h.rate, 4);
    put(out, h.rate * static_cast<std::uint32_t>(align), 4);
    put(out, static_cast<std::uint32_t>(align), 2);
    put(out, static_cast<std::uint32_t>(h.bits), 2);
    out += "data";
    put(out, h.dataBytes, 4);
    return out;
}

// A PCM wave file whose data chunk claims dataBytes and holds data.
inline std::string wav(std::uint32_t rate, int channels, int bits, const std::string& data, std::uint32_t dataBytes)
{
    return waveHeader({1, rate, channels, bits, dataBytes, -1}) + data;
}

// 16-bit mono at rate, holding exactly these samples.
inline std::string wav16(const std::vector<std::int16_t>& samples, std::uint32_t rate = 44100)
{
    std::string data;
    for (std::int16_t s : samples)
        put(data, static_cast<std::uint16_t>(s), 2);
    return wav(rate, 1, 16, data, static_cast<std::uint32_t>(data.size()));
}

}  // namespace quillfin::services::test
