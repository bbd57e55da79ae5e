/*
 * Adds up the channels' 16-bit samples into one output block, steered by commands that play, stop
 * and load leave in an atomic word for each channel. mix takes up the newest command of a channel
 * at the start of a block, then publishes what it has seen, which idle compares with what was
 * sent. load and reset change the samples, cursors or active flags that mix uses directly, so
 * neither may run during a mix.
 */
#include "policy/Mixer.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quillfin::policy {

void Mixer::load(int channel, std::vector<std::int16_t> samples)
{
    if (!valid(channel))
        return;
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    ch.samples = std::move(samples);
    // The stop replaces any play still waiting for the old samples; retire then marks it as seen,
    // so the next mix has nothing to take up.
    send(ch, 0);
    retire(ch);
}

void Mixer::play(int channel, std::size_t fromFrame)
{
    if (!valid(channel))
        return;
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    // The command word holds the start in 32 bits; a start at the end already plays nothing.
    const std::size_t start = std::min(fromFrame, ch.samples.size());
    const auto limit = static_cast<std::size_t>(std::numeric_limits<std::uint32_t>::max() - 1);
    // Zero means stop, so the start is stored plus one: frame 0 becomes 1. The limit leaves room
    // for that addition.
    send(ch, static_cast<std::uint32_t>(std::min(start, limit)) + 1);
}

void Mixer::stop(int channel)
{
    if (valid(channel))
        send(channels_[static_cast<std::size_t>(channel)], 0);
}

void Mixer::send(Channel& ch, std::uint32_t startPlusOne)
{
    ++ch.generation;
    // Generation and start travel in one store, so mix cannot pair a new generation with an old
    // start. The raised generation also makes a repeated play from the same frame count as new.
    ch.command.store((static_cast<std::uint64_t>(ch.generation) << 32) | startPlusOne, std::memory_order_release);
}

void Mixer::retire(Channel& ch)
{
    ch.seenGeneration = ch.generation;
    ch.seenByMix.store(ch.generation, std::memory_order_release);
    ch.active = false;
    ch.cursor = 0;
}

void Mixer::reset()
{
    for (Channel& ch : channels_)
        retire(ch);
    sounding_.store(false, std::memory_order_relaxed);
}

void Mixer::takeUpCommands()
{
    // Read once, so plays taken up in the same block share one time.
    const auto began = std::chrono::steady_clock::now().time_since_epoch();
    for (Channel& ch : channels_) {
        const std::uint64_t command = ch.command.load(std::memory_order_acquire);
        const auto generation = static_cast<std::uint32_t>(command >> 32);
        // Only the last command before a block is seen: a play followed by a stop is neither heard
        // nor counted.
        if (generation == ch.seenGeneration)
            continue;
        ch.seenGeneration = generation;
        const auto startPlusOne = static_cast<std::uint32_t>(command & 0xffffffffu);
        if (startPlusOne == 0) {
            ch.active = false;
            continue;
        }
        ch.cursor = startPlusOne - 1;
        ch.active = ch.cursor < ch.samples.size();
        ch.takenUpAtNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(began).count());
        ch.takenUp.fetch_add(1);
    }
}

void Mixer::setGain(int outOf256)
{
    gain_.store(std::clamp(outOf256, 0, kFullGain), std::memory_order_relaxed);
}

void Mixer::mix(std::int16_t* out, int frames)
{
    takeUpCommands();
    // One gain for the whole block: a change never splits a block.
    const int gain = gain_.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        int sum = 0;
        for (Channel& ch : channels_) {
            if (!ch.active)
                continue;
            sum += ch.samples[ch.cursor++];
            // Keeps the rule that an active channel's cursor lies inside its samples, on which the
            // read above relies.
            ch.active = ch.cursor < ch.samples.size();
        }
        // Scaled before the clip: a quieter mix of loud channels keeps its shape.
        if (gain != kFullGain)
            sum = sum * gain / kFullGain;
        // Two channels at 30000 at half gain give 30000 here; clipped first, they would give
        // 16383.
        out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
    // Whether anything still sounds, published before the commands taken up: whoever sees a
    // command as taken up (acquire) also sees what this block left sounding.
    bool any = false;
    for (const Channel& ch : channels_)
        any = any || ch.active;
    sounding_.store(any, std::memory_order_relaxed);
    for (Channel& ch : channels_)
        ch.seenByMix.store(ch.seenGeneration, std::memory_order_release);
}

bool Mixer::idle() const
{
    // A play sent but not yet mixed leaves the generations different, so the mixer is not called
    // idle before that play has been taken up.
    for (const Channel& ch : channels_) {
        if (ch.seenByMix.load(std::memory_order_acquire) != ch.generation)
            return false;
    }
    return !sounding_.load(std::memory_order_relaxed);
}

std::size_t Mixer::length(int channel) const
{
    return valid(channel) ? channels_[static_cast<std::size_t>(channel)].samples.size() : 0;
}

std::uint64_t Mixer::playsTakenUp(int channel) const
{
    return valid(channel) ? channels_[static_cast<std::size_t>(channel)].takenUp.load() : 0;
}

std::chrono::steady_clock::time_point Mixer::lastTakeUp(int channel) const
{
    if (!valid(channel))
        return {};
    const auto ns = channels_[static_cast<std::size_t>(channel)].takenUpAtNs.load();
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
}

}  // namespace quillfin::policy
