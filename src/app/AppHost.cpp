#include "app/AppHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace quillfin::app {

game::Host::SoundOpen AppHost::openSound(int /*channel*/, const std::string& /*path*/)
{
    // wired to the services library at integration
    return SoundOpen{false, 0, "sound output not built in"};
}

void AppHost::playSound(int /*channel*/, long long /*fromMs*/)
{
    // wired to the services library at integration
}

void AppHost::stopSound(int /*channel*/)
{
    // wired to the services library at integration
}

void AppHost::storeCreate(const std::string& /*key*/)
{
    // wired to the services library at integration
}

int AppHost::storeReadInteger(const std::string& /*ident*/, int def)
{
    // wired to the services library at integration
    return def;
}

std::optional<std::string> AppHost::storeWriteInteger(const std::string& /*ident*/, int /*value*/)
{
    // wired to the services library at integration
    return std::string("best-score store not built in");
}

void AppHost::beep() { QApplication::beep(); }

void AppHost::showErrorBox(const std::string& caption, const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.exec();
}

void AppHost::requestQuit()
{
    // Queued: the caller finishes, and the loop ends when it reaches the request.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace quillfin::app
