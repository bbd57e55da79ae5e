// DeviceWindowNote: a short note shown over the middle of the device window for a few seconds;
// sizes in screen pixels at the window's zoom, times in ms; GUI thread.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace quillfin::app {

// A note in a small window of its own above the device (a key that could do nothing, the best
// scores reset where no bell rings). Not a hint: a hint goes as soon as the pointer is elsewhere,
// and on Wayland nobody knows where the pointer is.
class DeviceWindowNote {
public:
    static constexpr int kShownMs = 2500;

    // Shows text centred on centre (global coordinates), its font times zoom; replaces the
    // note shown before.
    void show(QWidget* owner, const QString& text, QPoint centre, int zoom);
    // The note's window once a note was shown (for tests).
    const QLabel* label() const { return label_; }

private:
    QPointer<QLabel> label_;
    QTimer timer_;
};

}  // namespace quillfin::app
