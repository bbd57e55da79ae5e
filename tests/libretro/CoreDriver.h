// What the libretro core's tests share: a scripted pad, frame by frame, and a twin device in
// virtual time that takes the same input at the same milliseconds. Times are ms of device time.
#pragma once

#include "game/Device.h"
#include "libretro/RetroCore.h"
#include "replay/RecordingHost.h"
#include "timing/TimeOfDay.h"
#include "timing/VirtualTime.h"

#include <cstdint>
#include <functional>
#include <map>

namespace quillfin::libretro::testing {

// A pad that holds each button over the frames given: (first frame, frames held).
struct PadScript {
    std::multimap<std::uint64_t, std::pair<char, std::uint64_t>> holds;  // frame -> (button, frames)
    PadScript& hold(char button, std::uint64_t from, std::uint64_t frames)
    {
        holds.emplace(from, std::make_pair(button, frames));
        return *this;
    }
    RetroCore::Input at(std::uint64_t frame) const
    {
        RetroCore::Input in;
        for (const auto& [from, h] : holds) {
            if (frame < from || frame >= from + h.second)
                continue;
            (h.first == 'L' ? in.left : h.first == 'R' ? in.right : h.first == 'T' ? in.time : in.acl) = true;
        }
        return in;
    }
};

// A game A: started on frame startAt, the fisherman walked left and right now and then, TIME
// and ACL pressed on the way (TIME does nothing in play; ACL ends the game late on).
inline PadScript gameA(std::uint64_t aclAt = 2400, std::uint64_t startAt = 5)
{
    PadScript s;
    s.hold('L', startAt, 3);
    for (std::uint64_t f = 120; f < aclAt; f += 37)
        s.hold(f % 2 ? 'L' : 'R', f, 2 + f % 5);
    s.hold('T', 300, 20);
    s.hold('A', aclAt, 30);
    return s;
}

// The device as the other frontends run it: virtual time, input at each frame's start.
class TwinDevice {
public:
    explicit TwinDevice(int hour, int minute)
    {
        timeOfDay_.set(hour, minute);
        device_.FormCreate();
    }
    void runFrame(std::uint64_t frame, const RetroCore::Input& in)
    {
        apply(in.left, held_.left,
              [&](bool d) { d ? device_.FormKeyDown(game::Key::Left) : device_.FormKeyUp(game::Key::Left); });
        apply(in.right, held_.right,
              [&](bool d) { d ? device_.FormKeyDown(game::Key::Right) : device_.FormKeyUp(game::Key::Right); });
        apply(in.time, held_.time, [&](bool d) {
            d ? device_.Puls_TimeMouseDown(game::MouseButton::Left) : device_.Puls_TimeMouseUp(game::MouseButton::Left);
        });
        apply(in.acl, held_.acl, [&](bool d) {
            d ? device_.Puls_ACLMouseDown(game::MouseButton::Left) : device_.Puls_ACLMouseUp(game::MouseButton::Left);
        });
        held_ = in;
        vt_.runUntil(RetroCore::startMs(frame + 1));
    }
    const game::Device& device() const { return device_; }
    replay::RecordingHost& host() { return host_; }

private:
    static void apply(bool now, bool before, const std::function<void(bool)>& f)
    {
        if (now != before)
            f(now);
    }
    timing::VirtualTime vt_;
    timing::ClockedTimeOfDay timeOfDay_{vt_.clock()};
    timing::SeededRandom random_{timeOfDay_};
    replay::RecordingHost host_{replay::RecordingHost::Records::None};
    game::Device device_{vt_.scheduler(), timeOfDay_, random_, host_};
    RetroCore::Input held_;
};

inline constexpr std::int64_t msOfDay(int hour, int minute)
{
    return (static_cast<std::int64_t>(hour) * 60 + minute) * 60'000;
}

}  // namespace quillfin::libretro::testing
