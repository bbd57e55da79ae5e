// Any stored texts for every setting, in the memory store and in the INI file: every read is in
// its range, the stored number when that is in range and the default otherwise, and a write of a
// value out of range stores nothing. Input: lines; the first four are the stored texts of Mute,
// Zoom, FullScreen and Volume (a line "-" leaves that one missing), the next two the zoom and the
// volume to write, as decimal text.
#include "policy/Settings.h"
#include "store/HiScoreStore.h"
#include "store/IniFileStore.h"
#include "store/IniText.h"
#include "store/MemoryStore.h"

#include "ScratchFolder.h"
#include <array>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using quillfin::policy::Settings;
using quillfin::store::HiScoreStore;

// Which store the promises are being checked on, for the report of a broken one.
const char* storeKind = "";

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise (%s): %s\n", storeKind, what);
        std::abort();
    }
}

constexpr std::array<const char*, 4> kNames{Settings::kMute, Settings::kZoom, Settings::kFullScreen, Settings::kVolume};

// What a read must give for stored text: the number when it is one in [low, high], else def.
int expected(const std::optional<std::string>& text, int low, int high, int def)
{
    const std::optional<int> n = text ? HiScoreStore::parseInteger(*text) : std::nullopt;
    return n && *n >= low && *n <= high ? *n : def;
}

// The texts as the store holds them after a write: what each setting reads as.
struct Readings {
    bool muted;
    int zoom;
    bool fullScreen;
    int volume;
    bool operator==(const Readings&) const = default;
};

Readings readAll(const Settings& s)
{
    return {s.muted(), s.zoom(), s.fullScreen(), s.volume()};
}

// The promises on one store holding texts.
void exercise(HiScoreStore& store, const std::array<std::optional<std::string>, 4>& texts, int zoom, int volume)
{
    Settings settings(store);
    const Readings before = readAll(settings);
    check(before.zoom == expected(texts[1], Settings::kMinZoom, Settings::kMaxZoom, Settings::kMinZoom),
          "the zoom reads as stored when in range, else the default");
    check(before.volume == expected(texts[3], 0, Settings::kMaxVolume, Settings::kMaxVolume),
          "the volume reads as stored when in range, else full");
    const auto onOff = [](const std::optional<std::string>& t) {
        const std::optional<int> n = t ? HiScoreStore::parseInteger(*t) : std::nullopt;
        return n.value_or(0) != 0;
    };
    check(before.muted == onOff(texts[0]), "mute reads on for any stored number but 0");
    check(before.fullScreen == onOff(texts[2]), "full screen reads on for any stored number but 0");

    const bool zoomOffered = zoom >= Settings::kMinZoom && zoom <= Settings::kMaxZoom;
    const std::optional<std::string> zoomError = settings.setZoom(zoom);
    check(zoomError.has_value() != zoomOffered, "a zoom is stored exactly when it is offered");
    Readings now = readAll(settings);
    Readings want = before;
    if (zoomOffered)
        want.zoom = zoom;
    check(now == want, "a zoom write changes the zoom alone, and only when offered");

    const bool volumeOffered = volume >= 0 && volume <= Settings::kMaxVolume;
    const std::optional<std::string> volumeError = settings.setVolume(volume);
    check(volumeError.has_value() != volumeOffered, "a volume is stored exactly when it is offered");
    now = readAll(settings);
    if (volumeOffered)
        want.volume = volume;
    check(now == want, "a volume write changes the volume alone, and only when offered");

    check(!settings.setMuted(!want.muted) && settings.muted() == !want.muted, "mute writes and reads back");
    check(!settings.setFullScreen(!want.fullScreen) && settings.fullScreen() == !want.fullScreen,
          "full screen writes and reads back");
    check(settings.zoom() == want.zoom && settings.volume() == want.volume, "the switches keep the numbers");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The saves' notes about damaged files would drown the fuzzer's own output.
    std::cerr.setstate(std::ios::badbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    lines.resize(std::max<std::size_t>(lines.size(), 6));
    std::array<std::optional<std::string>, 4> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (lines[i] != "-")
            texts[i] = lines[i];
    }
    const int zoom = HiScoreStore::parseInteger(lines[4]).value_or(0);
    const int volume = HiScoreStore::parseInteger(lines[5]).value_or(-1);

    // In memory, any text at all is a stored value.
    std::map<std::string, std::string> values;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i])
            values[kNames[i]] = *texts[i];
    }
    quillfin::store::MemoryStore memory(values);
    storeKind = "memory";
    exercise(memory, texts, zoom, volume);

    // In the INI file, the texts as the file's own reading takes them: a line holds what it can,
    // and the reader trims and drops what it must.
    std::string file = "[General]\n";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i])
            file += std::string(kNames[i]) + '=' + *texts[i] + '\n';
    }
    std::array<std::optional<std::string>, 4> stored;
    const quillfin::store::IniText parsed = quillfin::store::IniText::parse(file, false);
    for (std::size_t i = 0; i < texts.size(); ++i)
        stored[i] = parsed.lookup("", kNames[i]);
    // A fresh folder each time: the copies of damaged files set aside by earlier inputs are
    // bounded in number, and past the bound a save is refused rather than lose text.
    const std::string path = quillfin::fuzzing::freshStoreFile("quillfin-settings-fuzz");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
    quillfin::store::IniFileStore ini(path);
    storeKind = "INI file";
    exercise(ini, stored, zoom, volume);
    return 0;
}
