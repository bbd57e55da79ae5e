#include "app/AppHost.h"

#include "policy/PlayControl.h"

#include "game/Device.h"
#include "services/WaveFile.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include <algorithm>
#include <iostream>

namespace quillfin::app {

AppHost::AppHost()
{
    clock_.start();
    idleCheck_.setSingleShot(true);
    idleCheck_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&idleCheck_, &QTimer::timeout, [this] { closeWhenSilent(); });
}

void AppHost::noteSound(long long remainingMs)
{
    const long long now = clock_.elapsed();
    silentAtMs_ = std::max(silentAtMs_, now + std::max(0LL, remainingMs));
    idleCheck_.start(static_cast<int>(silentAtMs_ - now + kHoldMs));
}

void AppHost::closeWhenSilent()
{
    const long long now = clock_.elapsed();
    if (now < silentAtMs_) {
        idleCheck_.start(static_cast<int>(silentAtMs_ - now + kHoldMs));
        return;
    }
    // The device may still be mixing the last block of a sound that has just ended.
    if (!audio_.suspendIfIdle())
        idleCheck_.start(kHoldMs);
}

namespace {
// The sound output's channels are numbered in the order of the device's sounds.
int channelOf(game::Sound sound)
{
    return static_cast<int>(sound);
}
}  // namespace

game::Host::SoundOpen AppHost::openSound(game::Sound sound, const std::string& path)
{
    const services::WaveFile::Info info = services::WaveFile::inspect(path);
    // The box the user sees names no file; whoever started us from a terminal gets the reason.
    if (!info.ok) {
        std::cerr << "quillfin: " << info.error << std::endl;
        return SoundOpen{false, 0, info.error};
    }
    const int channel = channelOf(sound);
    if (channel < 0 || channel >= services::SdlAudio::kChannelCount)
        return SoundOpen{false, 0, "No sound channel " + std::to_string(channel)};
    soundPaths_[static_cast<std::size_t>(channel)] = path;
    soundLengthsMs_[static_cast<std::size_t>(channel)] = info.lengthMs;
    return SoundOpen{true, info.lengthMs, {}};
}

bool AppHost::startAudio(std::string* error)
{
    if (audioStarted_)
        return true;
    audioStarted_ = true;
    for (int channel = 0; channel < services::SdlAudio::kChannelCount; ++channel) {
        const std::string& path = soundPaths_[static_cast<std::size_t>(channel)];
        if (path.empty())
            continue;
        const services::SdlAudio::SoundOpen opened = audio_.openSound(channel, path);
        if (!opened.ok) {
            noDevice_ = opened.noDevice;
            std::cerr << "quillfin: " << opened.error << std::endl;
            if (error)
                *error = opened.error;
            return false;
        }
    }
    noteSound(0);
    return true;
}

void AppHost::finishStartup()
{
    if (audioStarted_ || startAudio())
        return;
    showErrorBox(game::Device::kSoundFailureCaption, soundFailureText(noDevice_));
    requestQuit();
}

std::string AppHost::soundFailureText(bool noDevice)
{
    std::string text = game::Device::kSoundFailure;
    if (noDevice)
        text += "\n\n" + noDeviceLine();
    return text;
}

std::string AppHost::noDeviceLine()
{
    return "No sound device could be opened. To play without sound, start the program with --mute.";
}

std::optional<std::string> AppHost::unmute()
{
    audio_.setMuted(false);
    std::string error;
    if (audio_.openDeviceNow(error)) {
        noteSound(0);  // closed again once nothing sounds, like any idle device
        return std::nullopt;
    }
    audio_.setMuted(true);
    std::cerr << "quillfin: sound stays off: " << error << std::endl;
    return error;
}

void AppHost::setVolume(int volume)
{
    audio_.setGain(policy::PlayControl::gainOf(volume));
}

void AppHost::tellSoundStaysOff(const std::string& note)
{
    beep();
    showNotice("Sound", note);
}

void AppHost::showNotice(const std::string& caption, const std::string& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(text),
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void AppHost::playSound(game::Sound sound, long long fromMs)
{
    if (!audioStarted_)
        startAudio();  // a play that cannot sound is not an error the game hears of
    const int channel = channelOf(sound);
    audio_.playSound(channel, fromMs);
    if (channel >= 0 && channel < services::SdlAudio::kChannelCount)
        noteSound(soundLengthsMs_[static_cast<std::size_t>(channel)] - fromMs);
}

void AppHost::stopSound(game::Sound sound)
{
    // Nothing can be sounding before the output is started.
    if (audioStarted_)
        audio_.stopSound(channelOf(sound));
}

void AppHost::beep()
{
    QApplication::beep();
}

void AppHost::showErrorBox(const std::string& caption, const std::string& text)
{
    const auto show = [caption, text] {
        QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                        QMessageBox::Ok);
        box.exec();
    };
    // A failure reported under the application's title is the platform's default error report:
    // it is shown once the failing handler has returned, so the device's timers (a game over's
    // blink, say) go on while it is up. The program's own boxes wait where they are asked for.
    if (caption == game::Device::kTitle)
        QMetaObject::invokeMethod(qApp, show, Qt::QueuedConnection);
    else
        show();
}

void AppHost::requestQuit()
{
    // Asked for only when the program cannot start (its sounds did not open or load): the exit
    // status tells whoever started us so. Queued: the caller finishes, and the loop ends when it
    // reaches the request.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(kFailedStartStatus); }, Qt::QueuedConnection);
}

}  // namespace quillfin::app
