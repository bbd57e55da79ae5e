/*
 * Answers the device's sound, store, error and quit requests from memory and notes them as short
 * texts in calls. Opening a sound, creating the store and reading from it add no text there. Store
 * writes are noted through the store's callback, the rest directly through note(), which drops
 * everything while recording is off.
 */
#include "replay/RecordingHost.h"

#include <algorithm>

namespace quillfin::replay {

namespace {

int number(game::Sound s)
{
    return static_cast<int>(s);
}

}  // namespace

RecordingHost::RecordingHost(Records records) : recording(records == Records::Kept)
{
    // The callback holds this, so the host must stay at the address where it was built.
    store_.written = [this](const std::string& ident, const std::string& text) {
        if (recording)
            writes.emplace_back(ident, std::stoi(text));
        note("write:" + ident + "=" + text);
    };
}

int RecordingHost::plays(game::Sound sound) const
{
    // The "@" closes the number, so sound 1 is not confused with a sound 10. Counting reads calls,
    // so clearing that list restarts the count and an unrecorded run gives 0.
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
    // The sound's enum value is the index, so it must lie within the three lengths.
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

void RecordingHost::storeCreate(const std::string& key)
{
    store_.Create(key);
}

int RecordingHost::storeReadInteger(const std::string& ident, int def)
{
    return store_.ReadInteger({}, ident, def);
}

std::optional<std::string> RecordingHost::storeWriteInteger(const std::string& ident, int value)
{
    // Copied before each write, so a test can flip the public flag between two calls.
    store_.refuseWrites = refuseWrites;
    return store_.WriteInteger({}, ident, value);
}

std::optional<std::string> RecordingHost::storeRaiseInteger(const std::string& ident, int value)
{
    store_.refuseWrites = refuseWrites;
    return store_.RaiseInteger({}, ident, value);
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
