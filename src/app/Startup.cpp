#include "app/Startup.h"

#include "app/DeviceWindow.h"
#include "app/FirstFrameWatcher.h"
#include "app/FontWarmUp.h"
#include "app/ProgramIcon.h"
#include "app/ScalingEnvironment.h"
#include "app/WindowSystem.h"
#include "dialogs/Fonts.h"
#include "dialogs/TitleBar.h"
#include "face/ZoomFit.h"
#include "lcd/Catalogue.h"
#include "policy/Settings.h"
#include "store/HiScoreStore.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

namespace quillfin::app {

bool Startup::prepare()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without this, Qt aborts with a message about reinstalling, which would mislead: a
    // platform named in QT_QPA_PLATFORM (offscreen, say) is the user's own choice.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "quillfin: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
                             "set); start it from a graphical session.\n");
        return false;
    }
#endif
    store::HiScoreStore::ignoreFileSizeSignal();
    ScalingEnvironment::usePhysicalPixels();
    FontWarmUp::start();
    return true;
}

void Startup::setUpApplication()
{
    ScalingEnvironment::restore();
    WindowSystem::reportHeldKeysAsOnePress();
    // The application's own title ("Quillfin (Horvik) Simulator") captions the error reports
    // and names the desktop entry; it is not set as Qt's display name, which would be appended
    // to every window caption.
    QApplication::setOrganizationName(QStringLiteral("Brenlow"));
    QApplication::setApplicationName(QStringLiteral("Quillfin"));
    dialogs::installFontSubstitutions();
    FontWarmUp::finish();
}

Startup::Startup(DeviceWindow& form1)
    : aboutForm_(nullptr, dialogs::AboutForm::Contents::Later),
      splashForm_(&form1, &aboutForm_, [&form1] { form1.device().PM_8HiscoreClick(); })
{
    // Wholly off the screen at every zoom.
    form1.move(-650 * form1.zoom(), -400 * form1.zoom());
    if (!dialogs::TitleBar::inUse())
        WindowSystem::titleBarWithoutButtons(&splashForm_);
    setZoom(form1.zoom());  // before the show, which centres the splash by its size
    splashForm_.show();
    form1.setPopupMenu(splashForm_.popupMenu());
    aboutForm_.setKeyboardReturn(&form1);
    form1.setFirstActivationHandler([this] { splashForm_.bringUp(); });
    new FirstFrameWatcher(&splashForm_, [this] {
        aboutForm_.build();
        QApplication::setWindowIcon(ProgramIcon::icon());
        if (afterFirstFrame_)
            afterFirstFrame_();
    });
}

int Startup::chooseZoom(std::optional<int> requested, policy::Settings& settings, const QRect& area)
{
    if (requested) {
        if (const auto error = settings.setZoom(*requested))
            std::fprintf(stderr, "quillfin: cannot remember --zoom: %s\n", error->c_str());
    }
    return face::ZoomFit::atStart(requested.value_or(settings.zoom()), {area.width(), area.height()});
}

void Startup::setZoom(int zoom)
{
    splashForm_.setZoom(zoom);
    aboutForm_.setZoom(zoom);
}

}  // namespace quillfin::app
