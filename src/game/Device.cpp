#include "game/Device.h"

namespace quillfin::game {

namespace {
constexpr const char* kSoundFailure = "Sound folder is not properly installed. Read instructions then reinstall.";
}

Device::Device(timing::Scheduler& s, const timing::TimeOfDay& tod, timing::Random& r, Host& h)
    : scheduler(s), timeOfDay(tod), random(r), host(h)
{
    TimerClock.OnTimer([this] { time.TimerClockTimer(); });
    TimerBlink.OnTimer([this] { sequences.TimerBlinkTimer(); });
    TimerGambe.OnTimer([this] { start.TimerGambeTimer(); });
    TimerStart.OnTimer([this] { start.TimerStartTimer(); });
    TimerGioco.OnTimer([this] { tick.TimerGiocoTimer(); });
    TimerGot.OnTimer([this] { sequences.TimerGotTimer(); });
    TimerMiss.OnTimer([this] { sequences.TimerMissTimer(); });
    TimerMiss2.OnTimer([this] { sequences.TimerMiss2Timer(); });
}

void Device::FormCreate()
{
    tables.Fill();
    hiScores.ReadAtStartup();

    // The first failure ends the block: the players after it are not touched.
    std::string why;
    const bool soundsOk = MPlayerStart.Open("./SOUND/START.WAV", &why) && MPlayerFish.Open("./SOUND/FISH.WAV", &why)
                          && MPlayerGot.Open("./SOUND/GOT.WAV", &why);
    if (!soundsOk) {
        host.showErrorBox("Error", kSoundFailure);
        host.requestQuit();
    }

    state.Mode = 3;
    screen.RiempiSchermo();
}

void Device::BloccaMPlayers()
{
    MPlayerStart.Stop();
    MPlayerStart.Rewind();
}

void Device::ReportError(const std::string& message) { host.showErrorBox("Quillfin (Horvik) Simulator", message); }

}  // namespace quillfin::game
