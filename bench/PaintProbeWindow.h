#pragma once

#include "app/DeviceWindow.h"

#include <chrono>
#include <functional>

namespace quillfin::bench {

// The real device window with a stopwatch on its painting: reports each paint when it is done,
// and each update request (paint plus flush to the screen) when it is done.
class PaintProbeWindow : public app::DeviceWindow {
public:
    using Steady = std::chrono::steady_clock;
    using PaintHook = std::function<void(const QRegion& painted, Steady::time_point done)>;
    using FlushHook = std::function<void(Steady::time_point done)>;

    using app::DeviceWindow::DeviceWindow;

    void onPainted(PaintHook hook) { painted_ = std::move(hook); }
    void onFlushed(FlushHook hook) { flushed_ = std::move(hook); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    PaintHook painted_;
    FlushHook flushed_;
};

}  // namespace quillfin::bench
