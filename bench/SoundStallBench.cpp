// The GUI thread while sounds play through the real sound output: its longest stall in the sound
// calls (play and stop, timed around each), the largest gap of a 1 ms heartbeat on it (less the
// 1 ms), and the 120 ms game tick's lateness after its due millisecond, over a game A with its fish sounds and a catch sound every few seconds,
// first with sound on, then with the same game muted, in one run.
// Targets: longest sound call with sound <= 1 ms; tick p99 lateness with sound within 1 ms of muted.
//   cd build/run && tests/e2e/sound-server.sh sound_stall_bench [seconds per phase=20]
// (through the sound server that script starts; SDL_AUDIODRIVER=pulseaudio is set unless given;
// offscreen unless QT_QPA_PLATFORM says otherwise)
#include "KeepGameGoing.h"
#include "SampleStats.h"
#include "app/AppHost.h"
#include "app/DeviceWindow.h"
#include "app/ScalingEnvironment.h"
#include "game/HiScores.h"
#include "timing/RealTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace quillfin;
using Steady = std::chrono::steady_clock;

double msBetween(Steady::time_point a, Steady::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Phase {
    const char* name;
    std::vector<double> tickLateness;
    double longestGapMs = 0.0;
    long long heartbeats = 0;
    int catches = 0;
    double longestSoundCallMs = 0.0;
    long long soundCalls = 0;
};

// The program's host, with the time the GUI thread spends in each play and stop measured.
class TimedHost final : public game::Host {
public:
    explicit TimedHost(app::AppHost& host) : host_(host) {}
    Phase* phase = nullptr;

    SoundOpen openSound(game::Sound sound, const std::string& path) override { return host_.openSound(sound, path); }
    void playSound(game::Sound sound, long long fromMs) override
    {
        timed([&] { host_.playSound(sound, fromMs); });
    }
    void stopSound(game::Sound sound) override
    {
        timed([&] { host_.stopSound(sound); });
    }
    void storeCreate(const std::string& key) override { host_.storeCreate(key); }
    int storeReadInteger(const std::string& ident, int def) override { return host_.storeReadInteger(ident, def); }
    std::optional<std::string> storeWriteInteger(const std::string& ident, int value) override
    {
        return host_.storeWriteInteger(ident, value);
    }
    void beep() override { host_.beep(); }
    void showErrorBox(const std::string& caption, const std::string& text) override
    {
        host_.showErrorBox(caption, text);
    }
    void requestQuit() override { host_.requestQuit(); }

    template <typename F> void timed(F call)
    {
        const Steady::time_point before = Steady::now();
        call();
        if (phase) {
            phase->longestSoundCallMs = std::max(phase->longestSoundCallMs, msBetween(before, Steady::now()));
            ++phase->soundCalls;
        }
    }

private:
    app::AppHost& host_;
};

void printPhase(const Phase& p)
{
    const bench::SampleStats late(p.tickLateness);
    std::printf("%-8s %6zu %12.3f %12.3f %12.3f %14.3f %16.3f %8lld %8d\n", p.name, late.count(), late.median(),
                late.percentile(99.0), late.max(), std::max(0.0, p.longestGapMs - 1.0), p.longestSoundCallMs,
                p.soundCalls, p.catches);
}

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
    // The best scores and settings of this run go to a scratch folder.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    app::ScalingEnvironment::usePhysicalPixels();
    QApplication application(argc, argv);

    const Steady::time_point originAt = Steady::now();
    timing::RealTime time;
    app::AppHost host;
    host.store().Create(game::HiScores::kKey);
    // Opens the sounds of ./SOUND, as the program does from its folder.
    TimedHost timed(host);
    app::DeviceWindow window(time.scheduler, time.timeOfDay, time.random, timed);
    std::string error;
    if (!host.startAudio(&error)) {
        std::fprintf(stderr, "sound_stall_bench: the sounds do not start (%s); run it from build/run\n", error.c_str());
        return 1;
    }
    window.move(0, 0);
    window.show();
    const game::Device& device = window.device();
    replay::DeviceProbe probe(window.device());

    Phase phases[2] = {{"sound", {}, 0.0, 0, 0}, {"muted", {}, 0.0, 0, 0}};
    int current = -1;  // before the first phase: the game's start is not measured

    const timing::Timer& gioco = device.timers().TimerGioco;
    window.device().watchTicks(
        [&] {
            const Steady::time_point now = Steady::now();
            const timing::TimeMs dueMs = gioco.due() - gioco.Interval();
            if (current >= 0)
                phases[current].tickLateness.push_back(msBetween(originAt + std::chrono::milliseconds(dueMs), now));
        },
        [&] { bench::clearHooks(probe, device); });

    // The heartbeat: every gap beyond its 1 ms is time the GUI thread could not take an event.
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    Steady::time_point lastBeat = Steady::now();
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const Steady::time_point now = Steady::now();
        if (current >= 0) {
            phases[current].longestGapMs = std::max(phases[current].longestGapMs, msBetween(lastBeat, now));
            ++phases[current].heartbeats;
        }
        lastBeat = now;
    });

    // A catch sound now and then, as a player's catch plays it (the fish sound stopped first).
    QTimer catches;
    catches.setInterval(3700);
    QObject::connect(&catches, &QTimer::timeout, [&] {
        timed.stopSound(game::Sound::Fish);
        timed.playSound(game::Sound::Got, 0);
        if (current >= 0)
            ++phases[current].catches;
    });

    QTimer::singleShot(500, &window, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        QApplication::sendEvent(&window, &release);
        heartbeat.start();
        catches.start();
    });
    QTimer::singleShot(1500, &window, [&] {
        lastBeat = Steady::now();
        current = 0;
        timed.phase = &phases[0];
    });
    QTimer::singleShot(1500 + seconds * 1000, &window, [&] {
        host.setMuted(true);
        lastBeat = Steady::now();
        current = 1;
        timed.phase = &phases[1];
    });
    QTimer::singleShot(1500 + 2 * seconds * 1000, &application, &QCoreApplication::quit);
    QApplication::exec();

    std::printf("GUI thread and game tick over %d s of game A with sound, then %d s of it muted (audio driver %s)\n",
                seconds, seconds, qgetenv("SDL_AUDIODRIVER").constData());
    std::printf("%-8s %6s %12s %12s %12s %14s %16s %8s %8s\n", "phase", "ticks", "late med ms", "late p99 ms",
                "late max ms", "max stall ms", "max in sound ms", "calls", "catches");
    printPhase(phases[0]);
    printPhase(phases[1]);
    const double stall = std::max(0.0, phases[0].longestGapMs - 1.0);
    const double inSound = phases[0].longestSoundCallMs;
    const double p99Sound = bench::SampleStats(phases[0].tickLateness).percentile(99.0);
    const double p99Muted = bench::SampleStats(phases[1].tickLateness).percentile(99.0);
    // The stall the sound itself causes is the time in its calls; the heartbeat's longest gap
    // also holds whatever else took the thread or the core (painting, the machine's load), and
    // is shown beside the muted phase's for that.
    std::printf("targets: longest sound call with sound <= 1 ms (%.3f); tick p99 with sound within 1 ms of muted "
                "(%+.3f); heartbeat's longest gap, sound %.3f ms beside muted %.3f ms\n",
                inSound, p99Sound - p99Muted, stall, std::max(0.0, phases[1].longestGapMs - 1.0));
    std::printf("result: %s\n", inSound <= 1.0 && p99Sound - p99Muted <= 1.0 ? "targets met" : "targets NOT met");
    return 0;
}
