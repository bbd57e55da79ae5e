#include "app/FirstFrameWatcher.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace quillfin::app {

FirstFrameWatcher::FirstFrameWatcher(QWidget* window, std::function<void()> task)
    : QObject(window),
      task_(std::move(task))
{
    window->installEventFilter(this);
}

bool FirstFrameWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && task_) {
        watched->removeEventFilter(this);
        // The paint is flushed to the screen before the loop turns again.
        QTimer::singleShot(0, this, [this] {
            const auto task = std::move(task_);
            task_ = nullptr;
            task();
        });
    }
    return false;
}

}  // namespace quillfin::app
