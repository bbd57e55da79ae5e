#include "replay/RecordingHost.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace quillfin::replay {

namespace {

int number(game::Sound s)
{
    return static_cast<int>(s);
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

int RecordingHost::plays(game::Sound sound) const
{
    const std::string prefix = "play:" + std::to_string(number(sound)) + "@";
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

void RecordingHost::note(std::string call)
{
    if (recording)
        calls.push_back(std::move(call));
}

game::Host::SoundOpen RecordingHost::openSound(game::Sound sound, const std::string& path)
{
    if (recording)
        opened.push_back(path);
    const long long length = lengths[static_cast<std::size_t>(number(sound))];
    if (length < 0)
        return {false, 0, path + ": no such file"};
    return {true, length, {}};
}

void RecordingHost::playSound(game::Sound sound, long long fromMs)
{
    note("play:" + std::to_string(number(sound)) + "@" + std::to_string(fromMs));
}

void RecordingHost::stopSound(game::Sound sound)
{
    note("stop:" + std::to_string(number(sound)));
}

void RecordingHost::storeCreate(const std::string&) {}

int RecordingHost::storeReadInteger(const std::string& ident, int def)
{
    // Names match without regard to case, and only a whole decimal integer counts.
    for (const auto& [name, text] : stored) {
        if (!sameName(name, ident))
            continue;
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && ptr == end && !text.empty() ? value : def;
    }
    return def;
}

std::optional<std::string> RecordingHost::storeWriteInteger(const std::string& ident, int value)
{
    if (refuseWrites)
        return "Failed to set data for '" + ident + "'";
    stored[ident] = std::to_string(value);
    if (recording)
        writes.emplace_back(ident, value);
    note("write:" + ident + "=" + std::to_string(value));
    return std::nullopt;
}

// Like the real stores: a value that does not beat the stored one writes nothing.
std::optional<std::string> RecordingHost::storeRaiseInteger(const std::string& ident, int value)
{
    constexpr int kNone = std::numeric_limits<int>::min();
    const int current = storeReadInteger(ident, kNone);
    if (current != kNone && current >= value)
        return std::nullopt;
    return storeWriteInteger(ident, value);
}

void RecordingHost::beep()
{
    if (recording)
        ++beeps;
    note("beep");
}

void RecordingHost::showErrorBox(const std::string& caption, const std::string& text)
{
    if (recording)
        errorBoxes.emplace_back(caption, text);
    note("error:" + text);
}

void RecordingHost::requestQuit()
{
    if (recording)
        ++quitRequests;
    note("quit");
}

}  // namespace quillfin::replay
