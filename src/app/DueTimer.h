// DueTimer: one single-shot wake-up in the Qt event loop, at a moment of the machine's steady
// clock (nanoseconds) or after a wait in whole milliseconds.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace quillfin::app {

// Qt's precise timer counts whole milliseconds and rounds every wait up to the next one, so a
// wake-up comes up to two milliseconds after the moment it was meant for. Given the moment on
// the steady clock, this one sleeps on a kernel timer to the moment itself (on Linux; where
// there is none, and for a wait in milliseconds, Qt's precise timer serves). It never comes
// early; calls on the event loop's thread only.
class DueTimer final : public QObject {
public:
    explicit DueTimer(std::function<void()> onDue, QObject* parent = nullptr);
    ~DueTimer() override;
    DueTimer(const DueTimer&) = delete;
    DueTimer& operator=(const DueTimer&) = delete;

    // Replaces any wake-up pending: at steadyNs when given and the kernel timer can be used,
    // otherwise waitMs from now.
    void start(int waitMs, std::optional<std::int64_t> steadyNs = std::nullopt);
    void stop();
    bool isActive() const;

private:
    void due();

    std::function<void()> onDue_;
    QTimer qtTimer_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool kernelArmed_ = false;
};

}  // namespace quillfin::app
