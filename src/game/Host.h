// Host: everything the device needs from outside the core, in one narrow interface.
// Sound positions are milliseconds from the start of a sound; all calls come from the GUI thread.
#pragma once

#include <optional>
#include <string>

namespace quillfin::game {

enum class MouseButton { Left, Right, Middle };

// The keys the device reads. Other is any key it has no use for: its release still counts.
enum class Key { Left, Right, Other };

// The three sounds, one player each.
enum class Sound { Start, Fish, Got };

class Host {
public:
    virtual ~Host() = default;

    // --- sound output: one channel per sound ---
    // Loads the wave file at path (relative to the working directory) for the sound and
    // returns its length in ms, or the reason it cannot be played.
    struct SoundOpen {
        bool ok = false;
        long long lengthMs = 0;
        std::string error;
    };
    virtual SoundOpen openSound(Sound sound, const std::string& path) = 0;
    // Starts the sound from fromMs to its end, in the background.
    virtual void playSound(Sound sound, long long fromMs) = 0;
    // Silences the sound at once.
    virtual void stopSound(Sound sound) = 0;

    // --- best-score store: two text values under one per-user key ---
    // Opens (creating when missing) the key; a failure is not reported.
    virtual void storeCreate(const std::string& key) = 0;
    // The stored text as a whole 32-bit integer, or def when missing or not a valid integer.
    virtual int storeReadInteger(const std::string& ident, int def) = 0;
    // Stores the decimal text of value under ident; returns the error message when refused.
    virtual std::optional<std::string> storeWriteInteger(const std::string& ident, int value) = 0;
    // As storeWriteInteger, but only when value beats the stored value at this moment: another
    // copy of the program may have stored a better score since ours was read. A value that does
    // not beat it is no failure. A store no other program shares may simply write.
    virtual std::optional<std::string> storeRaiseInteger(const std::string& ident, int value)
    {
        return storeWriteInteger(ident, value);
    }

    // --- the rest of the platform ---
    virtual void beep() = 0;
    // A modal error box (error icon, one OK button); returns when it is closed.
    virtual void showErrorBox(const std::string& caption, const std::string& text) = 0;
    // Queues the end of the program; nothing stops at once.
    virtual void requestQuit() = 0;
};

}  // namespace quillfin::game
