#include "app/AppHost.h"
#include "app/DeviceWindow.h"
#include "dialogs/AboutForm.h"
#include "dialogs/Fonts.h"
#include "dialogs/SplashForm.h"
#include "services/HiScoreStore.h"
#include "timing/RealTime.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

int main(int argc, char* argv[])
{
    using namespace quillfin;

    services::HiScoreStore::ignoreFileSizeSignal();
    app::DeviceWindow::usePhysicalPixels();
    QApplication application(argc, argv);
    // The application's own title ("Quillfin (Horvik) Simulator") captions the error reports
    // and names the desktop entry; it is not set as Qt's display name, which would be appended
    // to every window caption.
    QApplication::setOrganizationName(QStringLiteral("Brenlow"));
    QApplication::setApplicationName(QStringLiteral("Quillfin"));
    dialogs::installFontSubstitutions();
    if (QFile::exists(QStringLiteral(":/assets/icon-256.png"))) {
        QIcon icon(QStringLiteral(":/assets/icon-256.png"));
        if (QFile::exists(QStringLiteral(":/assets/icon-32.png")))
            icon.addFile(QStringLiteral(":/assets/icon-32.png"));
        QApplication::setWindowIcon(icon);
    }

    // Everything the device hears of the outside world, alive as long as the window.
    timing::RealTime time;
    app::AppHost host;

    // Start-up order: the device (its creation opens the store and the sounds), the about
    // window (hidden), then the splash, shown at once, centred. The device window waits
    // off-screen until PLAY brings it to the middle of the screen.
    app::DeviceWindow form1(time.scheduler, time.timeOfDay, time.random, host);
    form1.move(-650, -400);
    dialogs::AboutForm aboutForm;
    dialogs::SplashForm splashForm(&form1, &aboutForm, [&form1] { form1.device().PM_8HiscoreClick(); });
    splashForm.show();
    form1.setPopupMenu(splashForm.popupMenu());
    form1.setFirstActivationHandler([&splashForm] { splashForm.bringUp(); });

    form1.show();
    return QApplication::exec();
}
