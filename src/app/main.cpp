#include "app/AppHost.h"
#include "app/DeviceWindow.h"
#include "app/Startup.h"
#include "app/WindowSystem.h"
#include "timing/RealTime.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace quillfin;

    if (!app::Startup::prepare())
        return 1;
    QApplication application(argc, argv);
    app::Startup::setUpApplication();

    // Everything the device hears of the outside world, alive as long as the window.
    timing::RealTime time;
    app::AppHost host;

    app::DeviceWindow form1(time.scheduler, time.timeOfDay, time.random, host);
    app::Startup startup(form1);
    // Shown off the screen where the program alone places windows; elsewhere a window
    // manager or a compositor would pull it onto the screen, so PLAY is what shows it.
    if (app::WindowSystem::programPlacesWindows())
        form1.show();
    return QApplication::exec();
}
