// WebTimeOfDay: the local time of day from the page's Date. The page's one thread.
#pragma once

#include "timing/TimeOfDay.h"

namespace quillfin::web {

class WebTimeOfDay final : public timing::TimeOfDay {
public:
    timing::LocalTime now() const override;
};

}  // namespace quillfin::web
