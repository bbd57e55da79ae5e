// Puts the dialogs on screen the way the program does, for looking at them: the splash
// centred, the about window at the corner and the menu popped up. Grabs of each window go to
// the folder given as the first argument; the program quits after the given milliseconds.
//   dialog_preview OUT_DIR [MS]
#include "dialogs/AboutForm.h"
#include "dialogs/Fonts.h"
#include "dialogs/SplashForm.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quillfin::dialogs::installFontSubstitutions();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const int ms = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1500;

    QWidget device;
    device.setWindowFlags(Qt::FramelessWindowHint);
    device.setFixedSize(611, 319);
    device.move(-650, -400);
    device.show();
    quillfin::dialogs::AboutForm about;
    quillfin::dialogs::SplashForm splash(&device, &about, [] {});
    splash.show();
    about.showAbout();
    splash.raise();
    QMenu* menu = splash.popupMenu();
    QTimer::singleShot(ms / 3, [&] { menu->popup(QPoint(360, 560)); });
    QTimer::singleShot(ms * 2 / 3, [&] {
        splash.grab().save(out + "/splash.png");
        about.grab().save(out + "/about.png");
        menu->grab().save(out + "/menu.png");
    });
    QTimer::singleShot(ms, [] { QApplication::exit(0); });
    return app.exec();
}
