#include "app/AppHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include <iostream>

namespace quillfin::app {

AppHost::AppHost()
{
    idleCheck_.setInterval(1000);
    idleCheck_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&idleCheck_, &QTimer::timeout, [this] {
        if (sinceSound_.elapsed() >= kIdleMs && audio_.suspendIfIdle())
            idleCheck_.stop();
    });
}

void AppHost::noteSound()
{
    sinceSound_.start();
    if (!idleCheck_.isActive())
        idleCheck_.start();
}

namespace {
// The sound output's channels are numbered in the order of the device's sounds.
int channelOf(game::Sound sound) { return static_cast<int>(sound); }
}  // namespace

game::Host::SoundOpen AppHost::openSound(game::Sound sound, const std::string& path)
{
    const services::SdlAudio::SoundOpen opened = audio_.openSound(channelOf(sound), path);
    if (opened.ok)
        noteSound();
    // The box the user sees names no file; whoever started us from a terminal gets the reason.
    if (!opened.ok)
        std::cerr << "quillfin: " << opened.error << std::endl;
    return SoundOpen{opened.ok, opened.lengthMs, opened.error};
}

void AppHost::playSound(game::Sound sound, long long fromMs)
{
    audio_.playSound(channelOf(sound), fromMs);
    noteSound();
}

void AppHost::stopSound(game::Sound sound) { audio_.stopSound(channelOf(sound)); }

void AppHost::storeCreate(const std::string& key) { store_.Create(key); }

int AppHost::storeReadInteger(const std::string& ident, int def) { return store_.ReadInteger({}, ident, def); }

std::optional<std::string> AppHost::storeWriteInteger(const std::string& ident, int value)
{
    return store_.WriteInteger({}, ident, value);
}

std::optional<std::string> AppHost::storeRaiseInteger(const std::string& ident, int value)
{
    return store_.RaiseInteger({}, ident, value);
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
    // The device asks for the end only when it cannot start (its sounds did not open): the exit
    // status tells whoever started us so. Queued: the caller finishes, and the loop ends when it
    // reaches the request.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(kFailedStartStatus); }, Qt::QueuedConnection);
}

}  // namespace quillfin::app
