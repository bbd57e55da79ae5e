/*
 * Works out a sound's position from the scheduler's clock. Play records a start position and time,
 * playing() and position() add the time elapsed since, and Stop folds that time back into the
 * position. Until Open succeeds, Play, Stop, Rewind and restore do nothing.
 */
#include "game/SoundPlayer.h"

#include <algorithm>

namespace quillfin::game {

bool SoundPlayer::Open(const std::string& path, std::string* error)
{
    const Host::SoundOpen result = host_.openSound(sound_, path);
    if (!result.ok) {
        if (error)
            *error = result.error;
        return false;
    }
    open_ = true;
    length_ = result.lengthMs;
    playing_ = false;
    startPos_ = 0;
    return true;
}

bool SoundPlayer::playing() const
{
    // playing_ stays true past the end: with length_ 500, started from 200 at time 1000, this
    // turns false at 1300.
    return playing_ && startPos_ + (scheduler_.now() - startTime_) < length_;
}

long long SoundPlayer::position() const
{
    if (!playing_)
        return startPos_;
    return std::min(length_, startPos_ + (scheduler_.now() - startTime_));
}

void SoundPlayer::Play()
{
    if (!open_ || playing())
        return;
    long long from = position();
    if (from >= length_)
        from = 0;
    startPos_ = from;
    startTime_ = scheduler_.now();
    playing_ = true;
    host_.playSound(sound_, from);
}

void SoundPlayer::Stop()
{
    if (!open_ || !playing_)
        return;
    const bool audible = playing();
    // Taken while playing_ is still set; afterwards position() would return the old startPos_.
    startPos_ = position();
    playing_ = false;
    if (audible)
        host_.stopSound(sound_);
}

void SoundPlayer::restore(const Saved& saved)
{
    if (!open_)
        return;
    // Whatever the host was sounding belongs to the device as it was before.
    host_.stopSound(sound_);
    playing_ = saved.started;
    startPos_ = std::clamp(saved.position, 0LL, length_);
    startTime_ = scheduler_.now();
    // A sound saved at its end has startPos_ equal to length_, so it stays silent.
    if (playing())
        host_.playSound(sound_, startPos_);
}

void SoundPlayer::Rewind()
{
    if (!open_)
        return;
    if (playing())
        host_.stopSound(sound_);
    playing_ = false;
    startPos_ = 0;
}

}  // namespace quillfin::game
