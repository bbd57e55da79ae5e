#include "app/DueTimer.h"

#include <QSocketNotifier>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>

#include <ctime>
#endif

namespace quillfin::app {

DueTimer::DueTimer(std::function<void()> onDue, QObject* parent) : QObject(parent), onDue_(std::move(onDue))
{
    qtTimer_.setSingleShot(true);
    // A coarse timer may fire up to 5 % late.
    qtTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&qtTimer_, &QTimer::timeout, this, [this] { due(); });
#ifdef __linux__
    // std::chrono::steady_clock is CLOCK_MONOTONIC, the clock the moments are given on.
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            // A timer stopped or moved after it expired has nothing to read: no wake-up then.
            std::uint64_t expirations = 0;
            if (::read(fd_, &expirations, sizeof expirations) == static_cast<ssize_t>(sizeof expirations)
                && kernelArmed_) {
                kernelArmed_ = false;
                due();
            }
        });
    }
#endif
}

DueTimer::~DueTimer()
{
    notifier_.reset();
#ifdef __linux__
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

void DueTimer::start(int waitMs, std::optional<std::int64_t> steadyNs)
{
    stop();
#ifdef __linux__
    if (steadyNs && fd_ >= 0) {
        itimerspec at{};
        // Zero would disarm the timer; a moment already past fires at once.
        const std::int64_t ns = *steadyNs > 0 ? *steadyNs : 1;
        at.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        at.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        if (timerfd_settime(fd_, TFD_TIMER_ABSTIME, &at, nullptr) == 0) {
            kernelArmed_ = true;
            return;
        }
    }
#else
    (void)steadyNs;
#endif
    qtTimer_.start(waitMs);
}

void DueTimer::stop()
{
    qtTimer_.stop();
#ifdef __linux__
    if (kernelArmed_) {
        const itimerspec off{};
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &off, nullptr);
        kernelArmed_ = false;
    }
#endif
}

bool DueTimer::isActive() const
{
    return kernelArmed_ || qtTimer_.isActive();
}

void DueTimer::due()
{
    if (onDue_)
        onDue_();
}

}  // namespace quillfin::app
