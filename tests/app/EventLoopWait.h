#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace quillfin::app::testing {

// Runs the event loop until condition() holds or timeoutMs have passed, and says whether it
// held. Meant for EXPECT_TRUE/ASSERT_TRUE, so that a condition that never comes is a failure.
template <typename Condition> bool runEventsUntil(Condition condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Woken by any event or, at the latest, after a few milliseconds to look again.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

}  // namespace quillfin::app::testing
