/*
 * Turns wave bytes into 16-bit mono samples at the device's rate in stages, each of which can
 * refuse the sound: WaveCheck judges the header, SDL decodes, the decoded format is checked again,
 * and SDL converts in place in one buffer. fromFile only adds the bounded read in front of
 * fromBytes. SDL's decoded block is separate from that buffer and has to be freed on every path
 * once decoding has succeeded.
 */
#include "services/WaveLoader.h"

#include "policy/WaveCheck.h"
#include "services/WaveFile.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <utility>

namespace quillfin::services {

using policy::WaveCheck;

namespace {

WaveLoader::Loaded failure(std::string text)
{
    WaveLoader::Loaded r;
    r.error = std::move(text);
    return r;
}

// SDL may have left no message, so an empty one is replaced to keep the error text readable.
std::string sdlError()
{
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

// Converted bytes SDL may need on its way to the device format, with room for its work buffer.
constexpr std::uint64_t kMaxWorkBytes = 64ull << 20;

}  // namespace

WaveLoader::Loaded WaveLoader::fromFile(const std::string& path, int deviceRate)
{
    WaveFile::Bytes file = WaveFile::read(path);
    if (!file.ok)
        return failure(std::move(file.error));
    return fromBytes(file.bytes, deviceRate, path);
}

void WaveLoader::setDecoderHints()
{
    // A wave file cut short is damage, not a shorter sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
}

WaveLoader::Loaded WaveLoader::fromBytes(const std::vector<unsigned char>& bytes, int deviceRate,
                                         const std::string& name)
{
    const WaveCheck::Result checked = WaveCheck::check(bytes.data(), bytes.size());
    if (!checked.ok)
        return failure("Cannot play sound file '" + name + "': " + checked.reason);

    setDecoderHints();
    // The stream reads straight from bytes without copying them, so bytes must stay alive until
    // the decode is done. The size fits an int because WaveCheck has bounded it.
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!memory)
        return failure("Cannot read sound file '" + name + "': " + sdlError());
    SDL_AudioSpec fileFormat{};
    Uint8* wav = nullptr;
    Uint32 wavBytes = 0;
    // The 1 makes SDL close the memory stream itself, on failure too, so it must not be closed
    // again here.
    if (!SDL_LoadWAV_RW(memory, 1, &fileFormat, &wav, &wavBytes))
        return failure("Cannot read sound file '" + name + "' as WAV: " + sdlError());

    // What SDL decoded is held to the same bounds as the header before any of it is converted.
    const std::uint64_t frameBytes =
        static_cast<std::uint64_t>(fileFormat.channels) * SDL_AUDIO_BITSIZE(fileFormat.format) / 8;
    // The frameBytes test comes first because the last one divides by it. For 16-bit stereo a
    // frame is 2 * 16 / 8 = 4 bytes; at 44,100 Hz the limit is 2,646,000 frames, where both sides
    // equal 2,646,000,000.
    const bool sane = frameBytes > 0 && fileFormat.freq >= static_cast<int>(WaveCheck::kMinRate)
                      && fileFormat.freq <= static_cast<int>(WaveCheck::kMaxRate)
                      && wavBytes / frameBytes * 1000 <= static_cast<std::uint64_t>(WaveCheck::kMaxMs)
                                                             * static_cast<std::uint64_t>(fileFormat.freq);
    if (!sane) {
        SDL_FreeWAV(wav);
        return failure("Cannot play sound file '" + name + "': its sound is not what its header says");
    }

    // The whole sound is converted in one pass. SDL_AudioCVT rather than SDL_AudioStream:
    // the stream's flush keeps back the resampler's tail, cutting sounds short.
    SDL_AudioCVT cvt{};
    const int build =
        SDL_BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, AUDIO_S16SYS, 1, deviceRate);
    if (build < 0) {
        const std::string why = sdlError();
        SDL_FreeWAV(wav);
        return failure("Cannot convert sound file '" + name + "': " + why);
    }
    // SDL converts in place and may need len_mult times the input on the way, so the buffer is
    // sized for that peak and not for the final result. With 1,000,000 bytes and a len_mult of 8
    // it takes 8,000,000, under the 67,108,864 allowed.
    const std::uint64_t work =
        static_cast<std::uint64_t>(wavBytes) * static_cast<std::uint64_t>(cvt.len_mult > 1 ? cvt.len_mult : 1);
    if (work > kMaxWorkBytes || work > static_cast<std::uint64_t>(INT_MAX)) {
        SDL_FreeWAV(wav);
        return failure("Cannot convert sound file '" + name + "': it would need " + std::to_string(work) + " bytes");
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(work), 0);
    std::memcpy(buffer.data(), wav, wavBytes);
    SDL_FreeWAV(wav);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(wavBytes);
    // A build of 0 means the sound already has the device's format and SDL_ConvertAudio is not
    // called; len_cvt must then already hold the length, as the sample count below is taken from
    // it.
    cvt.len_cvt = cvt.len;
    if (build == 1 && SDL_ConvertAudio(&cvt) != 0)
        return failure("Cannot convert sound file '" + name + "': " + sdlError());

    Loaded r;
    // The count comes from len_cvt, not from the buffer's size, which includes work space past the
    // end of the sound.
    r.samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(std::int16_t));
    if (r.samples.empty())
        return failure("Sound file '" + name + "' holds no sound");
    std::memcpy(r.samples.data(), buffer.data(), r.samples.size() * sizeof(std::int16_t));
    r.ok = true;
    return r;
}

}  // namespace quillfin::services
