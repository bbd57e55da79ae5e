// SoundPlayer: one sound with a position and a mode, as the game relies on it.
// Positions are milliseconds from the sound's start and advance with device time while playing.
#pragma once

#include "game/Host.h"
#include "timing/Scheduler.h"

#include <string>

namespace quillfin::game {

class SoundPlayer {
public:
    SoundPlayer(Sound sound, Host& host, const timing::Scheduler& scheduler)
        : sound_(sound),
          host_(host),
          scheduler_(scheduler)
    {}

    // Opens the player with the wave file at path; false with the reason on failure.
    bool Open(const std::string& path, std::string* error = nullptr);
    // At the end: back to the start first. Then plays from the position; while already
    // playing nothing changes. Never waits for the sound.
    void Play();
    // Halts and keeps the position.
    void Stop();
    // Back to the start without playing.
    void Rewind();

    bool playing() const;
    long long position() const;

    // What a save keeps of a player: started and not stopped since (it may have run to its
    // end meanwhile), and the position now.
    struct Saved {
        bool started = false;
        long long position = 0;
    };
    Saved saved() const { return {playing_, position()}; }
    // Puts the player back where a save found it, the position held within the sound, and
    // has the host sound it again from there if it was still sounding; an unopened player
    // stays as it is.
    void restore(const Saved& saved);

private:
    Sound sound_;
    Host& host_;
    const timing::Scheduler& scheduler_;
    bool open_ = false;
    long long length_ = 0;
    // While playing, the position is startPos_ plus the device time since startTime_.
    bool playing_ = false;
    long long startPos_ = 0;
    timing::TimeMs startTime_ = 0;
};

}  // namespace quillfin::game
