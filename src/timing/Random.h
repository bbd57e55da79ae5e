// Random: the pseudo-random generator of the game tick, re-seeded from the time of day.
// Draw(n) yields 0..n-1 uniformly; re-seeding twice in one millisecond repeats the sequence.
#pragma once

#include "timing/TimeOfDay.h"

#include <cstdint>

namespace quillfin::timing {

class Random {
public:
    virtual ~Random() = default;
    // Seeds the generator from the current millisecond of the day.
    virtual void Randomize() = 0;
    // A number from 0 to n - 1; n is at least 1.
    virtual int Draw(int n) = 0;
};

// The program's generator. Each seed is scrambled before use (SplitMix64), so seeds taken
// a few milliseconds apart still give independent first draws; a plain linear congruential
// generator would skew exactly those.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(const TimeOfDay& timeOfDay) : timeOfDay_(timeOfDay) {}

    void Randomize() override { Seed(static_cast<std::uint32_t>(timeOfDay_.now().msOfDay())); }
    void Seed(std::uint32_t seed) { state_ = seed; }
    // The whole of the generator between two draws, for a saved device to go on drawing the
    // same numbers.
    std::uint64_t State() const { return state_; }
    void SetState(std::uint64_t state) { state_ = state; }
    int Draw(int n) override;

private:
    const TimeOfDay& timeOfDay_;
    std::uint64_t state_ = 0;
};

}  // namespace quillfin::timing
