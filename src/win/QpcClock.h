// QpcClock: device time from the performance counter, the finest clock Windows has.
// Time is in whole milliseconds since the clock was made.
#pragma once

#include "timing/Clock.h"

namespace quillfin::win {

class QpcClock final : public timing::Clock {
public:
    QpcClock();
    timing::TimeMs now() const override;
    // The same clock in microseconds, for measuring.
    std::int64_t nowUs() const;

private:
    std::int64_t frequency_;
    std::int64_t origin_;
};

}  // namespace quillfin::win
