// TimeOfDay: the local time of day, injected wherever the device reads the time.
// Hours 0..23, minutes 0..59, milliseconds of the day 0..86'399'999.
#pragma once

#include "timing/Clock.h"

namespace quillfin::timing {

struct LocalTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    int msOfDay() const { return ((hour * 60 + minute) * 60 + second) * 1000 + millisecond; }
};

class TimeOfDay {
public:
    virtual ~TimeOfDay() = default;
    virtual LocalTime now() const = 0;
};

// The machine's local time.
class SystemTimeOfDay final : public TimeOfDay {
public:
    LocalTime now() const override;
};

// A time of day that starts where a test puts it and then moves with a device clock.
class ClockedTimeOfDay final : public TimeOfDay {
public:
    explicit ClockedTimeOfDay(const Clock& clock) : clock_(clock) {}

    // Sets the time of day shown at the clock's present moment.
    void set(int hour, int minute, int second = 0, int millisecond = 0);
    LocalTime now() const override;

private:
    const Clock& clock_;
    TimeMs offset_ = 0;  // ms of the day at device time 0
};

}  // namespace quillfin::timing
