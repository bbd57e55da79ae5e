#include "app/SchedulerDriver.h"

namespace quillfin::app {

SchedulerDriver::SchedulerDriver(timing::Scheduler& scheduler)
    : scheduler_(scheduler),
      timer_([this] { wakeUp_.wake(); }),
      wakeUp_(scheduler, [this](std::optional<timing::TimeMs> wait) {
          if (!wait) {
              timer_.stop();
              return;
          }
          // The wait counts whole milliseconds from now() and would end up to one late: the
          // timer is given the due moment itself too, where the clock can name it.
          const std::optional<timing::TimeMs> due = wakeUp_.armedFor();
          timer_.start(static_cast<int>(*wait),  // at most WakeUpDriver::kLongestWait
                       due ? scheduler_.steadyNsAt(*due) : std::nullopt);
      })
{}

}  // namespace quillfin::app
