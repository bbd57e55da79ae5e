// RealTime: the program's own clock, scheduler, time of day and random numbers, made together.
// Time is in milliseconds of the machine's monotonic clock; the counterpart of VirtualTime.
#pragma once

#include "timing/Clock.h"
#include "timing/Random.h"
#include "timing/Scheduler.h"
#include "timing/TimeOfDay.h"

namespace quillfin::timing {

struct RealTime {
    SteadyClock clock;
    Scheduler scheduler{clock};
    SystemTimeOfDay timeOfDay;
    SeededRandom random{timeOfDay};
};

}  // namespace quillfin::timing
