// Mixer: three sound channels summed into blocks of 16-bit mono samples at the device's rate.
// Positions and lengths are in frames (one sample); commands and mixing may run on two threads.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillfin::policy {

// play and stop come from one thread (the GUI thread) and never wait: each hands a command to
// the mixing thread through one atomic word, and the next mix takes it up at the start of its
// block. load and reset change what mix reads, so the caller makes sure mix is not running
// then (the audio device locked or closed).
class Mixer {
public:
    static constexpr int kChannelCount = 3;

    // Gives the channel a new sound; a play of the old one not yet taken up is dropped with it.
    void load(int channel, std::vector<std::int16_t> samples);
    // Plays the channel's sound from fromFrame to its end; a play already running is replaced.
    // A position at or past the end plays nothing.
    void play(int channel, std::size_t fromFrame);
    // Silences the channel from the next block on.
    void stop(int channel);

    // The volume: the mix is scaled by outOf256 / 256 (0 silent, kFullGain as loaded), from the
    // next block on. Any thread.
    static constexpr int kFullGain = 256;
    void setGain(int outOf256);
    int gain() const { return gain_.load(std::memory_order_relaxed); }

    // Writes the next frames samples: the sum of the sounding channels scaled by the gain,
    // clipped to 16 bits.
    void mix(std::int16_t* out, int frames);

    // True when every command has been taken up and nothing sounded at the end of the last block.
    bool idle() const;
    // Drops the commands on their way and silences every channel (the sounds stay loaded).
    void reset();

    std::size_t length(int channel) const;
    // How plays reach the mix: the number taken up on the channel, and the moment (steady clock)
    // the mix that took up the latest one began.
    std::uint64_t playsTakenUp(int channel) const;
    std::chrono::steady_clock::time_point lastTakeUp(int channel) const;

private:
    struct Channel {
        std::vector<std::int16_t> samples;
        // Written by the commanding thread: generation in the high half; start frame + 1 in the
        // low half, 0 meaning stop. A new generation is a new command for the mix.
        std::atomic<std::uint64_t> command{0};
        std::uint32_t generation = 0;  // commanding thread only
        // The mixing thread's own state.
        std::uint32_t seenGeneration = 0;
        std::size_t cursor = 0;
        bool active = false;
        std::atomic<std::uint32_t> seenByMix{0};  // seenGeneration, published
        std::atomic<std::uint64_t> takenUp{0};
        std::atomic<std::int64_t> takenUpAtNs{0};
    };

    static bool valid(int channel) { return channel >= 0 && channel < kChannelCount; }
    void send(Channel& ch, std::uint32_t startPlusOne);
    static void retire(Channel& ch);
    void takeUpCommands();

    std::atomic<bool> sounding_{false};
    std::atomic<int> gain_{kFullGain};  // some channel was active at the end of the last block
    std::array<Channel, kChannelCount> channels_;
};

}  // namespace quillfin::policy
