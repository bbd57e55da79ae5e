// The table of wave files every reading of the sound folder is held to: what the shared check
// takes (with the length it reports) and what it refuses (with a word of its reason). The
// decoders of each frontend run the same table. Sizes in bytes, rates in Hz, lengths in ms.
#pragma once

#include "services/WaveBytes.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace quillfin::policy::test {

using namespace quillfin::services::test;

struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    // Searched for as a substring, so it must match the wording and case of the reason, and must
    // not be null on a refused row.
    const char* reasonHas;  // refused: a word of the reason; taken: ignored
    // The header check must report exactly this; the decoder test accepts a decoded length down to
    // 97 percent of it.
    long long lengthMs;     // taken: the length it reports
};

// GoogleTest finds this through the namespace of Case, so the two must stay together. Failures
// then show the row's description instead of a dump of its bytes.
inline void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

// Gives the header alone, so dataBytes is only a claim: a row that claims 8822 and appends 8820
// bytes must be refused. A blockAlign is passed where channels and bits give no usable one, as
// with 0 channels, 12 bits or ADPCM, or where it has to lie.
inline std::string header(std::uint16_t tag, std::uint32_t rate, int channels, int bits, std::uint32_t dataBytes,
                          int blockAlign = -1)
{
    return waveHeader({tag, rate, channels, bits, dataBytes, blockAlign});
}

// A header whose data chunk claims dataBytes, followed by that many bytes of silence.
inline std::string whole(std::uint16_t tag, std::uint32_t rate, int channels, int bits, std::uint32_t dataBytes,
                         int blockAlign = -1)
{
    return header(tag, rate, channels, bits, dataBytes, blockAlign) + std::string(dataBytes, '\0');
}

// The id must be exactly four characters, hence the trailing space in "fmt ". An odd body gets a
// padding byte that the size field leaves out: "odd " with the body "x" states size 1 but takes 4
// + 4 + 1 + 1 = 10 bytes.
inline std::string chunk(const char* id, const std::string& body)
{
    std::string out = id;
    put(out, static_cast<std::uint32_t>(body.size()), 4);
    return out + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

// Body of a 16-bit mono PCM format chunk, 16 bytes long: tag, channels, rate, bytes per second
// (88200 for 44100 Hz), block size, bits. The "too short" row keeps 14 of them and so loses the
// bits.
inline std::string fmt16(std::uint32_t rate)
{
    std::string f;
    put(f, 1, 2);
    put(f, 1, 2);
    put(f, rate, 4);
    put(f, rate * 2, 4);
    put(f, 2, 2);
    put(f, 16, 2);
    return f;
}

inline std::string riff(const std::string& chunks)
{
    std::string out = "RIFF";
    // Counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and this field: one 12-byte
    // chunk gives 16 in a file of 24.
    put(out, static_cast<std::uint32_t>(4 + chunks.size()), 4);
    return out + "WAVE" + chunks;
}

// Always stereo at 48000 Hz. With 16 bits a frame is 4 bytes, so 48000 * 4 data bytes last 1000
// ms.
inline std::string extensible(std::uint16_t subTag, int bits, std::uint32_t dataBytes)
{
    std::string f;
    put(f, 0xfffe, 2);
    put(f, 2, 2);
    put(f, 48000, 4);
    put(f, 48000u * 2 * static_cast<std::uint32_t>(bits) / 8, 4);
    put(f, static_cast<std::uint32_t>(2 * bits / 8), 2);
    put(f, static_cast<std::uint32_t>(bits), 2);
    // The length of what follows in this chunk: 2 + 4 + 2 + 14 bytes.
    put(f, 22, 2);
    put(f, static_cast<std::uint32_t>(bits), 2);
    put(f, 3, 4);
    // The tag at the start only says extensible; this is the encoding that the check must report
    // or refuse.
    put(f, subTag, 2);
    // The explicit 14 is needed: the text starts with a zero byte, so without it the string would
    // be empty.
    f += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    return riff(chunk("fmt ", f) + chunk("data", std::string(dataBytes, '\0')));
}

// 8820 bytes at 2 per sample are 4410 samples, or 100 ms. It must stay above kCases, whose rows
// copy and cut it while the table is built.
inline const std::string kFine = whole(1, 44100, 1, 16, 8820);

// Limits are tested from both sides: at 1000 Hz and one byte per sample, 10000 bytes last 10000 ms
// and pass, while 10001 are refused; 1000 and 384000 Hz pass, 999 and 384001 do not. Two literals
// need care. The one with zero bytes inside needs its explicit length of 20, or it would end after
// the first \x04. The "abc" after \xff stays a separate literal, since its letters are hex digits
// and would be read as part of the escape.
inline const Case kCases[] = {
    // Taken, with their lengths.
    {"16-bit mono 44.1 kHz", kFine, true, "", 100},
    {"8-bit stereo 22.05 kHz", whole(1, 22050, 2, 8, 4410), true, "", 100},
    {"24-bit stereo 96 kHz", whole(1, 96000, 2, 24, 96000 * 6 / 10), true, "", 100},
    {"32-bit float 5.1 at 48 kHz", whole(3, 48000, 6, 32, 48000 * 24 / 2), true, "", 500},
    {"mu-law 8 kHz", whole(7, 8000, 1, 8, 8000), true, "", 1000},
    {"IMA ADPCM, counted generously", whole(0x11, 8000, 1, 4, 4000, 256), true, "", 1004},
    {"extensible PCM", extensible(1, 16, 48000 * 4), true, "", 1000},
    {"exactly ten seconds", whole(1, 1000, 1, 8, 10000), true, "", 10000},
    {"slowest rate", whole(1, 1000, 1, 16, 2000), true, "", 1000},
    {"fastest rate", whole(1, 384000, 1, 16, 768000), true, "", 1000},
    {"header claims less than the file holds", kFine + std::string(1000, 'x'), true, "", 100},
    {"chunks before the data",
     riff(chunk("LIST", "INFOsome") + chunk("fmt ", fmt16(44100)) + chunk("odd ", "x")
          + chunk("data", std::string(882, '\0'))),
     true, "", 10},

    // The sizes of the start-up failures seen: refused for what they are, before any decoding.
    {"1 MB 8-bit mono at 100 Hz", whole(1, 100, 1, 8, 1'000'000), false, "Hz", 0},
    {"30 KB at 1 Hz", whole(1, 1, 1, 8, 30'000), false, "Hz", 0},
    {"11 s of 8-bit stereo 8 kHz", whole(1, 8000, 2, 8, 8000 * 2 * 11), false, "11 s", 0},
    {"ten seconds and a millisecond", whole(1, 1000, 1, 8, 10001), false, "10.001 s, longer than the 10 s", 0},
    {"too long, IMA ADPCM", whole(0x11, 1000, 1, 4, 40000, 256), false, "s a sound may last", 0},

    // Absurd formats.
    {"0 Hz", whole(1, 0, 1, 16, 100), false, "0 Hz", 0},
    {"999 Hz", whole(1, 999, 1, 16, 100), false, "999 Hz", 0},
    {"384001 Hz", whole(1, 384001, 1, 16, 100), false, "Hz", 0},
    {"4 GHz", whole(1, 0xffffffff, 1, 16, 100), false, "Hz", 0},
    {"no channels", whole(1, 44100, 0, 16, 100, 2), false, "0 channels", 0},
    {"nine channels", whole(1, 44100, 9, 16, 180), false, "9 channels", 0},
    {"65535 channels", whole(1, 44100, 65535, 16, 100, 2), false, "channels", 0},
    {"12-bit samples", whole(1, 44100, 1, 12, 100, 2), false, "12 bits", 0},
    {"0-bit samples", whole(1, 44100, 1, 0, 100, 2), false, "0 bits", 0},
    {"64-bit float", whole(3, 44100, 1, 64, 800), false, "64 bits", 0},
    {"MPEG layer 3", whole(0x55, 44100, 1, 16, 100), false, "not supported", 0},
    {"extensible with an unknown encoding", extensible(0x55, 16, 400), false, "not supported", 0},
    {"block size that lies", whole(1, 44100, 2, 16, 400, 2), false, "block size", 0},
    {"ADPCM block smaller than its headers", whole(0x11, 8000, 2, 4, 400, 4), false, "block size", 0},

    // Sizes that lie, and structure that is not there.
    {"data claims more than the file holds", header(1, 44100, 1, 16, 8822) + std::string(8820, '\0'), false,
     "claims 8822 bytes", 0},
    {"data claims 4 GiB", header(1, 44100, 1, 16, 0xffffffff) + std::string(100, '\0'), false, "claims", 0},
    {"a chunk claims 4 GiB", riff(chunk("fmt ", fmt16(44100))) + "LIST\xff\xff\xff\xff" + "abc", false, "past the end",
     0},
    {"format chunk claims 4 GiB", std::string("RIFF\x04\x00\x00\x00WAVEfmt \xff\xff\xff\xff", 20) + fmt16(44100), false,
     "past the end", 0},
    {"no data chunk", riff(chunk("fmt ", fmt16(44100))), false, "no sound data", 0},
    {"no format chunk", riff(chunk("LIST", "INFO")), false, "no format", 0},
    {"data before its format", riff(chunk("data", "abcd") + chunk("fmt ", fmt16(44100))), false, "before", 0},
    {"format chunk too short", riff(chunk("fmt ", fmt16(44100).substr(0, 14)) + chunk("data", "ab")), false,
     "too short", 0},
    {"no sound", header(1, 44100, 1, 16, 0), false, "no sound", 0},
    {"one byte of 16-bit sound", header(1, 44100, 1, 16, 1) + "x", false, "part-way", 0},
    {"stereo sound cut part-way through its last frame", whole(1, 44100, 2, 16, 4 * 441 + 2), false, "part-way", 0},
    {"empty", "", false, "not a RIFF", 0},
    {"RIFF cut after its id", "RIFF", false, "not a RIFF", 0},
    {"text", "These are the sounds of the fish.\n", false, "not a RIFF", 0},
    {"big-endian RIFX", "RIFX" + kFine.substr(4), false, "not a RIFF", 0},
    {"header cut in the format", kFine.substr(0, 30), false, "past the end", 0},
    {"header cut before the data chunk's length", kFine.substr(0, 40), false, "no sound data", 0},
};

}  // namespace quillfin::policy::test
