/*
 * Joins the handheld's parts into one running device: each timer's event is routed to the part
 * that handles it, and those parts reach the shared state, screen and players back through the
 * Device. FormCreate must run once the timers are wired, to fill the tables and light the first
 * screen. The whole-screen methods change the miss count and the LCD together, so the two agree.
 */
#include "game/Device.h"

namespace quillfin::game {

Device::Device(timing::Scheduler& s, const timing::TimeOfDay& tod, timing::Random& r, Host& h)
    : scheduler_(s),
      timeOfDay_(tod),
      random_(r),
      host_(h)
{
    timers_.TimerClock.OnTimer([this] { time_.TimerClockTimer(); });
    timers_.TimerBlink.OnTimer([this] { sequences_.TimerBlinkTimer(); });
    timers_.TimerGambe.OnTimer([this] { start_.TimerGambeTimer(); });
    timers_.TimerStart.OnTimer([this] { start_.TimerStartTimer(); });
    // The hooks are looked up at each tick, so watchTicks may set or clear them while the game
    // runs.
    timers_.TimerGioco.OnTimer([this] {
        if (beforeTick_)
            beforeTick_();
        tick_.TimerGiocoTimer();
        if (afterTick_)
            afterTick_();
    });
    timers_.TimerGot.OnTimer([this] { sequences_.TimerGotTimer(); });
    timers_.TimerMiss.OnTimer([this] { sequences_.TimerMissTimer(); });
    timers_.TimerMiss2.OnTimer([this] { sequences_.TimerMiss2Timer(); });
}

void Device::FormCreate()
{
    tables_.Fill();
    hiScores_.ReadAtStartup();

    // The first failure ends the block: the players after it are not touched.
    std::string why;
    const bool soundsOk = players_.MPlayerStart.Open("./SOUND/START.WAV", &why)
                          && players_.MPlayerFish.Open("./SOUND/FISH.WAV", &why)
                          && players_.MPlayerGot.Open("./SOUND/GOT.WAV", &why);
    if (!soundsOk) {
        host_.showErrorBox(kSoundFailureCaption, kSoundFailure);
        // The quit is only queued, so creation still finishes below and leaves a complete device
        // until the program ends.
        host_.requestQuit();
    }

    state_.Mode = 3;
    RiempiSchermo();
    // SaveState::restore refuses a device until this is set; failed sounds do not hold it back.
    created_ = true;
}

void Device::watchTicks(std::function<void()> before, std::function<void()> after)
{
    beforeTick_ = std::move(before);
    afterTick_ = std::move(after);
}

void Device::RiempiSchermo()
{
    // All segments lit includes the three miss markers, hence 3.
    state_.MissCount = 3;
    screen_.RiempiSchermo();
}

void Device::SvuotaSchermo()
{
    state_.MissCount = 0;
    screen_.SvuotaSchermo();
}

void Device::PreparaSchermo()
{
    state_.MissCount = 0;
    screen_.PreparaSchermo();
}

void Device::BloccaTimers()
{
    timers_.TimerStart.SetEnabled(false);
    timers_.TimerGambe.SetEnabled(false);
    timers_.TimerBlink.SetEnabled(false);
    timers_.TimerGioco.SetEnabled(false);
    timers_.TimerMiss.SetEnabled(false);
    timers_.TimerMiss2.SetEnabled(false);
    timers_.TimerGot.SetEnabled(false);
}

void Device::BloccaMPlayers()
{
    players_.MPlayerStart.Stop();
    players_.MPlayerStart.Rewind();
}

void Device::ReportError(const std::string& message)
{
    // The box is modal, so a refused score save resumes its caller only once it is closed.
    host_.showErrorBox(kTitle, message);
}

}  // namespace quillfin::game
