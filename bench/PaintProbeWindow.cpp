/*
 * Reads the clock only after the base class has handled the event. An update request paints inside
 * that handling, so painted_ is called before flushed_.
 */
#include "PaintProbeWindow.h"

#include <QPaintEvent>

namespace quillfin::bench {

void PaintProbeWindow::paintEvent(QPaintEvent* event)
{
    const QRegion region = event->region();
    app::DeviceWindow::paintEvent(event);
    if (painted_)
        painted_(region, Steady::now());
}

bool PaintProbeWindow::event(QEvent* event)
{
    const bool isUpdate = event->type() == QEvent::UpdateRequest;
    const bool handled = app::DeviceWindow::event(event);
    if (isUpdate && flushed_)
        flushed_(Steady::now());
    return handled;
}

}  // namespace quillfin::bench
