// WebClock: the page's monotonic clock (performance.now()), unaffected by changes of the wall
// clock. Milliseconds; the page's one thread.
#pragma once

#include "timing/Clock.h"

namespace quillfin::web {

class WebClock final : public timing::Clock {
public:
    timing::TimeMs now() const override;
};

}  // namespace quillfin::web
