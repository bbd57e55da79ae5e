// A fresh device in virtual time: manual clock, time of day that follows it, scripted draws.
#pragma once

#include "game/Device.h"
#include "replay/DeviceProbe.h"
#include "replay/RecordingHost.h"
#include "timing/VirtualTime.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace quillfin::testing {

using replay::RecordingHost;

// Draws come from a script first; once it is empty, from `fallback`.
// The default fallback answers n - 1: no entry draw, no crab, no detour.
class ScriptedRandom final : public timing::Random {
public:
    std::deque<int> script;
    std::function<int(int)> fallback = [](int n) { return n - 1; };
    int reseeds = 0;
    std::vector<int> asked;  // the n of every draw

    void Randomize() override { ++reseeds; }
    int Draw(int n) override
    {
        asked.push_back(n);
        if (!script.empty()) {
            const int v = script.front();
            script.pop_front();
            return v;
        }
        return fallback(n);
    }
};

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() { timeOfDay.set(10, 30); }
    void SetUp() override { device.FormCreate(); }

    bool lit(lcd::Element e) const { return device.lcd().lit(e); }
    void light(lcd::Element e, bool on = true) { probe.lcd().setLit(e, on); }
    std::string number() const
    {
        std::string out;
        for (int i = 1; i <= 4; ++i) {
            const auto place = device.tables().NumPos[i];
            const int g = device.lcd().picture(place);
            out += !device.lcd().lit(place) ? '-' : g < 0 ? ' ' : static_cast<char>('0' + g);
        }
        return out;
    }
    void advance(timing::TimeMs ms) { vt.advance(ms); }
    void key(game::Key k)
    {
        device.FormKeyDown(k);
        device.FormKeyUp(k);
    }
    // Starts a game with the arrow `k` and runs until the score 0 shows (1050 ms).
    void startGame(game::Key k)
    {
        key(k);
        advance(1050);
    }

    timing::VirtualTime vt;
    timing::ClockedTimeOfDay timeOfDay{vt.clock()};
    ScriptedRandom random;
    RecordingHost host;
    game::Device device{vt.scheduler(), timeOfDay, random, host};
    replay::DeviceProbe probe{device};
    game::GameState& s = probe.state();
};

}  // namespace quillfin::testing
