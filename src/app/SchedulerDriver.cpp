#include "app/SchedulerDriver.h"

namespace quillfin::app {

namespace {

QTimer& singleShot(QTimer& timer)
{
    timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % late; the game tick's rhythm would wobble.
    timer.setTimerType(Qt::PreciseTimer);
    return timer;
}

}  // namespace

SchedulerDriver::SchedulerDriver(timing::Scheduler& scheduler)
    : wakeUp_(scheduler, [timer = &singleShot(timer_)](std::optional<timing::TimeMs> wait) {
          if (wait)
              timer->start(static_cast<int>(*wait));  // at most WakeUpDriver::kLongestWait
          else
              timer->stop();
      })
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { wakeUp_.wake(); });
}

}  // namespace quillfin::app
