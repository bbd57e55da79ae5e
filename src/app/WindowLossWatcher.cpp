#include "app/WindowLossWatcher.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <iostream>

#ifdef QUILLFIN_HAVE_X11
// The X event layouts only: Qt hands its events over as xcb structures.
#include <xcb/xcb.h>
#endif

namespace quillfin::app {

WindowLossWatcher::WindowLossWatcher()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        installed_ = true;
    }
}

WindowLossWatcher::~WindowLossWatcher()
{
    if (installed_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowLossWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifndef QUILLFIN_HAVE_X11
    // Built without X11's headers: the X11 platform's events are not read.
    (void)eventType;
    (void)message;
    return false;
#else
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    for (const QWindow* window : QGuiApplication::allWindows()) {
        // handle() first: winId() of a window without one would make one.
        if (window->handle() == nullptr || window->winId() != destroyed->window)
            continue;
        std::cerr << "quillfin: the window \"" << window->title().toStdString()
                  << "\" was destroyed by another program; quitting" << std::endl;
        QCoreApplication::exit(kExitStatus);
        return true;
    }
    return false;
#endif
}

}  // namespace quillfin::app
