#include "win/WinHost.h"

#include "face/Texts.h"
#include "policy/PlayControl.h"
#include "policy/WaveDecoder.h"
#include "win/WinText.h"

#include <cstdio>

namespace quillfin::win {

namespace {
int channelOf(game::Sound sound)
{
    return static_cast<int>(sound);
}
}  // namespace

game::Host::SoundOpen WinHost::openSound(game::Sound sound, const std::string& path)
{
    policy::WaveDecoder::Decoded decoded = policy::WaveDecoder::fromFile(path, WaveOutAudio::kRate);
    if (!decoded.ok) {
        // The box names no file; whoever started us from a console gets the reason.
        std::fprintf(stderr, "quillfin: %s\n", decoded.error.c_str());
        return SoundOpen{false, 0, decoded.error};
    }
    const int channel = channelOf(sound);
    if (channel < 0 || channel >= policy::Mixer::kChannelCount)
        return SoundOpen{false, 0, "No sound channel " + std::to_string(channel)};
    // The stream reads the channels while it runs: a sound is given while it is stopped.
    const bool wasOpen = audio_.isOpen();
    audio_.close();
    audio_.load(channel, std::move(decoded.samples));
    if (wasOpen)
        return startAudio(nullptr) ? SoundOpen{true, decoded.lengthMs, {}} : SoundOpen{false, 0, "no device"};
    // A player is open only with a device that takes the sound (muted, none is needed); the
    // stream itself starts once the first frame is out (finishStartup), so the splash waits
    // for no device.
    std::string reason;
    if (!muted_ && !WaveOutAudio::query(&reason)) {
        std::fprintf(stderr, "quillfin: %s\n", reason.c_str());
        return SoundOpen{false, 0, reason};
    }
    return SoundOpen{true, decoded.lengthMs, {}};
}

bool WinHost::startAudio(std::string* error)
{
    if (muted_ || audio_.isOpen())
        return true;
    std::string reason;
    if (audio_.open(&reason))
        return true;
    std::fprintf(stderr, "quillfin: %s\n", reason.c_str());
    if (error)
        *error = reason;
    return false;
}

void WinHost::finishStartup()
{
    if (startAudio(nullptr))
        return;
    showErrorBox(std::string(face::Texts::soundFailureCaption()), std::string(face::Texts::soundFailure()));
    requestQuit();
}

void WinHost::suspendIfIdle()
{
    if (!audio_.isOpen() || !audio_.mixer().idle())
        return;
    if (std::chrono::steady_clock::now() - lastPlayAt_ >= std::chrono::seconds(1))
        audio_.close();
}

void WinHost::setMuted(bool muted)
{
    muted_ = muted;
    if (muted_)
        audio_.close();
    else
        startAudio(nullptr);
}

std::optional<std::string> WinHost::unmute()
{
    muted_ = false;
    std::string reason;
    if (startAudio(&reason))
        return std::nullopt;
    muted_ = true;
    std::fprintf(stderr, "quillfin: sound stays off: %s\n", reason.c_str());
    return reason;
}

void WinHost::setVolume(int volume)
{
    audio_.setGain(policy::PlayControl::gainOf(volume));
}

void WinHost::tellSoundStaysOff(const std::string& note)
{
    beep();
    MessageBoxW(owner_, WinText::wide(note).c_str(), WinText::wide(std::string(kNoDeviceCaption)).c_str(),
                MB_OK | MB_ICONWARNING);
}

void WinHost::playSound(game::Sound sound, long long fromMs)
{
    if (muted_)
        return;
    // A play before the stream has started starts it; one that cannot sound is not an error
    // the game hears of.
    if (!audio_.isOpen() && !startAudio(nullptr))
        return;
    const long long frame = fromMs * WaveOutAudio::kRate / 1000;
    audio_.play(channelOf(sound), static_cast<std::size_t>(frame < 0 ? 0 : frame));
    lastPlayed_ = channelOf(sound);
    lastPlayAt_ = std::chrono::steady_clock::now();
}

void WinHost::stopSound(game::Sound sound)
{
    if (audio_.isOpen())
        audio_.stop(channelOf(sound));
}

long long WinHost::lastPlayLatencyUs() const
{
    if (lastPlayed_ < 0)
        return -1;
    const auto takenAt = audio_.mixer().lastTakeUp(lastPlayed_);
    if (takenAt < lastPlayAt_)
        return -1;
    return std::chrono::duration_cast<std::chrono::microseconds>(takenAt - lastPlayAt_).count();
}

std::uint64_t WinHost::playsTakenUp(game::Sound sound) const
{
    return audio_.mixer().playsTakenUp(channelOf(sound));
}

void WinHost::beep()
{
    MessageBeep(MB_OK);
}

void WinHost::showErrorBox(const std::string& caption, const std::string& text)
{
    MessageBoxW(owner_, WinText::wide(text).c_str(), WinText::wide(caption).c_str(), MB_OK | MB_ICONERROR);
}

void WinHost::requestQuit()
{
    // Asked for only when the program cannot start; the caller finishes, and the loop ends
    // when it reaches the request.
    if (!quitRequested_)
        PostQuitMessage(kFailedStartStatus);
    quitRequested_ = true;
}

}  // namespace quillfin::win
