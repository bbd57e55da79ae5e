#include "app/AppHost.h"
#include "app/DeviceWindow.h"
#include "app/PadRouting.h"
#include "app/Startup.h"
#include "app/WindowLossWatcher.h"
#include "app/WindowSystem.h"
#include "dialogs/ProgramMenu.h"
#include "game/HiScores.h"
#include "policy/CommandLine.h"
#include "policy/Settings.h"
#include "timing/RealTime.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
    using namespace quillfin;

    // Before the window system: --help and --version answer on a machine without a display.
    const policy::CommandLine options =
        policy::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), policy::Frontend::Qt);
    switch (options.action()) {
    case policy::CommandLine::Action::Help:
        std::cout << policy::CommandLine::helpText("quillfin", policy::Frontend::Qt);
        return 0;
    case policy::CommandLine::Action::Version: std::cout << policy::CommandLine::versionText(); return 0;
    case policy::CommandLine::Action::Error:
        // Under its own name: the launcher starts it as ./quillfin from the program's folder.
        std::cerr << "quillfin: " << options.error() << "\nTry 'quillfin --help' for more information.\n";
        return 2;
    case policy::CommandLine::Action::Run: break;
    }

    if (!app::Startup::prepare())
        return 1;
    QApplication application(argc, argv);
    app::Startup::setUpApplication();
    // A window another program destroys ends the program rather than leave it running unseen.
    const app::WindowLossWatcher windowLoss;

    // Everything the device hears of the outside world, alive as long as the window.
    timing::RealTime time;
    app::AppHost host;
    // The settings are read before the device opens the store for its best scores.
    host.store().Create(game::HiScores::kKey);
    policy::Settings settings(host.store());
    policy::SoundSwitch sound(host, settings);
    if (const auto error = sound.startUp(options.mute()))
        std::cerr << "quillfin: cannot remember --mute: " << *error << std::endl;

    app::DeviceWindow form1(time.scheduler, time.timeOfDay, time.random, host);
    const QScreen* screen = QGuiApplication::primaryScreen();
    form1.setZoom(app::Startup::chooseZoom(options.zoom(), settings, screen ? screen->availableGeometry() : QRect()));
    app::Startup startup(form1);
    form1.setZoomChangeHandler([&settings, &startup](int zoom) {
        startup.setZoom(zoom);
        if (const auto error = settings.setZoom(zoom))
            std::cerr << "quillfin: cannot remember the zoom: " << *error << std::endl;
    });
    // Full screen comes once PLAY has brought the device onto the screen.
    form1.setFullScreen(settings.fullScreen());
    form1.setFullScreenChangeHandler([&settings](bool on) {
        if (const auto error = settings.setFullScreen(on))
            std::cerr << "quillfin: cannot remember full screen: " << *error << std::endl;
    });
    form1.setVolumeChangeHandler([&host](int volume) { host.setVolume(volume); });
    form1.playControl().rememberIn(settings);
    form1.setMuteToggleHandler([&sound] {
        std::string error;
        sound.toggle(&error);
        if (!error.empty())
            std::cerr << "quillfin: cannot remember the sound setting: " << error << std::endl;
    });
    form1.setAlwaysOnTop(settings.alwaysOnTop());
    dialogs::ProgramMenu::addAlwaysOnTop(
        *startup.splash().popupMenu(), settings.alwaysOnTop(), [&form1, &settings](bool on) {
            form1.setAlwaysOnTop(on);
            if (const auto error = settings.setAlwaysOnTop(on))
                std::cerr << "quillfin: cannot remember always on top: " << *error << std::endl;
        });
    // Only resetting the best scores rings the bell; where there is none, a note says it.
    host.setBellStandIn([&form1] { form1.showNote(QStringLiteral("The best scores are reset to 0.")); });

    // Game controllers, by the shared rule: on the device only once it is on the screen and
    // has the keyboard.
    app::PadRouting pads(form1, startup.splash());
    services::Gamepad& gamepad = pads.gamepad();
    // The sounds were checked by their headers; they are loaded, and controllers looked for,
    // once the splash is on the screen, so that the first frame waits for neither.
    startup.afterFirstFrame([&host, &gamepad] {
        host.finishStartup();
        std::string error;
        if (!gamepad.start(&error))
            std::cerr << "quillfin: " << error << std::endl;
    });

    // Shown off the screen where the program alone places windows; elsewhere a window
    // manager or a compositor would pull it onto the screen, so PLAY is what shows it.
    if (app::WindowSystem::programPlacesWindows())
        form1.show();
    const int status = QApplication::exec();
    // The window is gone and every save has been made or refused by now. A sound server that
    // stopped answering holds the sound output's thread, which the host's end would wait for
    // without a bound: the program ends without it instead.
    if (!host.finishSound()) {
        std::cerr << "quillfin: the sound output did not close within " << services::SdlAudio::kExitWait.count() / 1000
                  << " s (the sound server does not answer); "
                  << "ending without it" << std::endl;
        std::_Exit(status);
    }
    return status;
}
