// FirstFrameWatcher: runs a task once, after a window's first frame is out.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace quillfin::app {

// Runs a task once a window's first frame is out: work the user need not wait for (loading
// the sound library, looking for game controllers) comes after the first thing they see.
class FirstFrameWatcher final : public QObject {
public:
    FirstFrameWatcher(QWidget* window, std::function<void()> task);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> task_;
};

}  // namespace quillfin::app
