#include "app/AppHost.h"
#include "app/DeviceWindow.h"
#include "app/Startup.h"
#include "app/WindowSystem.h"
#include "game/HiScores.h"
#include "policy/CommandLine.h"
#include "policy/Settings.h"
#include "services/Gamepad.h"
#include "timing/RealTime.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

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
    form1.setMuteToggleHandler([&sound] {
        std::string error;
        sound.toggle(&error);
        if (!error.empty())
            std::cerr << "quillfin: cannot remember the sound setting: " << error << std::endl;
    });

    // A game controller's left and right are the arrow keys, its face buttons TIME, ACL and
    // PLAY, its Start the menu. While the menu is open they choose in it: left and right go up
    // and down, A chooses, Start closes it.
    const auto toMenu = [](Qt::Key key) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return false;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(popup, &press);
        return true;
    };
    services::Gamepad gamepad([&form1, toMenu](services::Gamepad::Direction d, bool pressed) {
        const bool left = d == services::Gamepad::Direction::Left;
        if (pressed && toMenu(left ? Qt::Key_Up : Qt::Key_Down))
            return;
        form1.controllerKey(left ? game::Key::Left : game::Key::Right, pressed);
    });
    gamepad.setButtonHandler([&form1, &startup, toMenu](services::Gamepad::Button b, bool pressed) {
        using B = services::Gamepad::Button;
        switch (b) {
        case B::Time: form1.controllerButton(face::FaceButton::Time, pressed); break;
        case B::Acl: form1.controllerButton(face::FaceButton::Acl, pressed); break;
        case B::Play:
            if (pressed && !toMenu(Qt::Key_Return) && !startup.splash().isRetired())
                startup.splash().Puls_PlayClick();
            break;
        case B::Menu:
            // The menu belongs to the device on the screen, so not before PLAY.
            if (pressed && !toMenu(Qt::Key_Escape) && startup.splash().isRetired())
                form1.openMenu();
            break;
        }
    });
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
    return QApplication::exec();
}
