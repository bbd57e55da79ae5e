#include "app/AppHost.h"
#include "app/CommandLine.h"
#include "app/DeviceWindow.h"
#include "app/FirstFrameWatcher.h"
#include "app/ProgramIcon.h"
#include "dialogs/AboutForm.h"
#include "dialogs/Fonts.h"
#include "dialogs/SplashForm.h"
#include "services/Gamepad.h"
#include "services/Settings.h"
#include "timing/RealTime.h"

#include <QApplication>

#include <iostream>

int main(int argc, char* argv[])
{
    using namespace quillfin;

    // Before the window system: --help and --version answer on a machine without a display.
    const app::CommandLine options = app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action()) {
    case app::CommandLine::Action::Help:
        std::cout << app::CommandLine::helpText("quillfin");
        return 0;
    case app::CommandLine::Action::Version:
        std::cout << app::CommandLine::versionText();
        return 0;
    case app::CommandLine::Action::Error:
        // Under its own name: the launcher starts it as ./quillfin from the program's folder.
        std::cerr << "quillfin: " << options.error() << "\nTry 'quillfin --help' for more information.\n";
        return 2;
    case app::CommandLine::Action::Run:
        break;
    }

    app::DeviceWindow::usePhysicalPixels();
    QApplication application(argc, argv);
    // The application's own title ("Quillfin (Horvik) Simulator") captions the error reports
    // and names the desktop entry; it is not set as Qt's display name, which would be appended
    // to every window caption.
    QApplication::setOrganizationName(QStringLiteral("Brenlow"));
    QApplication::setApplicationName(QStringLiteral("Quillfin"));
    dialogs::installFontSubstitutions();
    QApplication::setWindowIcon(app::ProgramIcon::icon());

    // Everything the device hears of the outside world, alive as long as the window.
    timing::RealTime time;
    app::AppHost host;
    services::Settings settings;
    if (options.mute() && !settings.muted()) {
        if (const auto error = settings.setMuted(true))
            std::cerr << "quillfin: cannot remember --mute: " << *error << std::endl;
    }
    // Muted before the device opens its sounds: they are checked, the audio device left closed.
    host.setMuted(options.mute() || settings.muted());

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
    form1.setMuteToggleHandler([&host, &settings] {
        host.setMuted(!host.muted());
        if (const auto error = settings.setMuted(host.muted()))
            std::cerr << "quillfin: cannot remember the sound setting: " << *error << std::endl;
    });

    // A game controller's left and right are the arrow keys.
    services::Gamepad gamepad([&form1](services::Gamepad::Direction d, bool pressed) {
        form1.controllerKey(d == services::Gamepad::Direction::Left ? game::kVkLeft : game::kVkRight, pressed);
    });
    // The sounds were checked by their headers; they are loaded, and controllers looked for,
    // once the splash is on the screen, so that the first frame waits for neither.
    new app::FirstFrameWatcher(&splashForm, [&host, &gamepad] {
        host.finishStartup();
        std::string error;
        if (!gamepad.start(&error))
            std::cerr << "quillfin: " << error << std::endl;
    });

    form1.show();
    return QApplication::exec();
}
