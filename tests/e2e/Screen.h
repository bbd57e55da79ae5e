#pragma once

#include "LcdReader.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

namespace quillfin::e2e {

// The device window where it stands on the screen: timed shots of it, and waiting for the LCD
// to show something. Times are ms since this object was made.
class Screen {
public:
    explicit Screen(QPoint windowOrigin);

    Shot shot() const;
    qint64 nowMs() const { return clock_.elapsed(); }

    struct Wait {
        bool met = false;
        Shot last;        // the shot that met the condition, or the last one looked at
        QString savedAs;  // where the last shot went when the condition was not met
        explicit operator bool() const { return met; }
    };
    // Shoots until condition holds or timeoutMs have passed; a miss saves the last shot as
    // <artifacts>/<name>.png for whoever reads the failure.
    Wait waitUntil(const std::function<bool(const Shot&)>& condition, int timeoutMs, const QString& name) const;

    // Saves the shot under the artifacts folder and returns its path.
    static QString save(const Shot& shot, const QString& name);

private:
    QPoint origin_;
    QRect screen_;
    QElapsedTimer clock_;
};

}  // namespace quillfin::e2e
