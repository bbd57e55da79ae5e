// The Windows program's entry: the device window, the about window and the splash made in this
// order, then the message loop, which also runs the device's timers, until Exit, Esc or close.
#include "face/Menu.h"
#include "face/Texts.h"
#include "face/ZoomFit.h"
#include "game/HiScores.h"
#include "policy/CommandLine.h"
#include "policy/Settings.h"
#include "timing/Random.h"
#include "timing/Scheduler.h"
#include "timing/TimeOfDay.h"
#include "win/AboutWindow.h"
#include "win/DeviceWindow.h"
#include "win/PadInput.h"
#include "win/PopupMenu.h"
#include "win/QpcClock.h"
#include "win/ResourcePictures.h"
#include "win/SplashWindow.h"
#include "win/TimerLoop.h"
#include "win/WinHost.h"
#include "win/WinText.h"

#include <windows.h>
// These need windows.h before them.
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace quillfin;

namespace {

constexpr UINT_PTR kPadTimer = 0x52;
// Pads are looked for every two seconds, and read 60 times a second while one is there; the
// same timer lets an idle sound stream go.
constexpr UINT kPadSearchMs = 2000;
constexpr UINT kPadPollMs = 16;

std::vector<std::string> arguments()
{
    std::vector<std::string> args;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; argv && i < count; ++i)
        args.push_back(win::WinText::utf8(argv[i]));
    LocalFree(argv);
    return args;
}

// A windowed program has no console of its own: the text goes to the one it was started from,
// or into a box when there is none.
void tell(const std::string& text, bool error)
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        FILE* out = nullptr;
        if (_wfopen_s(&out, L"CONOUT$", L"w") == 0 && out) {
            std::fputs(text.c_str(), out);
            std::fclose(out);
            return;
        }
    }
    MessageBoxW(nullptr, win::WinText::wide(text).c_str(),
                win::WinText::wide(std::string(face::Texts::title())).c_str(),
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

// What a run measured, for the figures: written where QUILLFIN_FIGURES_FILE says, if set.
struct Figures {
    long long startToFirstFrameUs = -1;
    long long ticks = 0;
    long long lateSumMs = 0;
    long long lateMaxMs = 0;
    long long playLatencyUs = -1;
    long long cpuUs = -1;
    unsigned long long startPlays = 0;

    void write() const
    {
        wchar_t path[MAX_PATH] = {};
        if (GetEnvironmentVariableW(L"QUILLFIN_FIGURES_FILE", path, MAX_PATH) == 0)
            return;
        std::ofstream out(path);
        out << "start_to_first_frame_us " << startToFirstFrameUs << "\n"
            << "timer_events " << ticks << "\n"
            << "timer_late_mean_us " << (ticks ? lateSumMs * 1000 / ticks : 0) << "\n"
            << "timer_late_max_ms " << lateMaxMs << "\n"
            << "play_latency_us " << playLatencyUs << "\n"
            << "cpu_us " << cpuUs << "\n"
            << "start_plays_taken_up " << startPlays << "\n";
    }
};

// The processor time the process has used, user and kernel, in microseconds.
long long cpuTimeUs()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto value = [](const FILETIME& t) {
        return static_cast<long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
    };
    return (value(kernel) + value(user)) / 10;
}

// Microseconds since the process was created.
long long sinceProcessStartUs()
{
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    const auto value = [](const FILETIME& t) {
        return static_cast<long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
    };
    return (value(now) - value(created)) / 10;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const policy::CommandLine options = policy::CommandLine::parse(arguments(), policy::Frontend::Windows);
    switch (options.action()) {
    case policy::CommandLine::Action::Help:
        tell(policy::CommandLine::helpText("quillfin", policy::Frontend::Windows), false);
        return 0;
    case policy::CommandLine::Action::Version: tell(policy::CommandLine::versionText(), false); return 0;
    case policy::CommandLine::Action::Error:
        tell("quillfin: " + options.error() + "\nTry 'quillfin --help' for more information.\n", true);
        return 2;
    case policy::CommandLine::Action::Run: break;
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    Figures figures;
    int status = 0;
    {
        win::QpcClock clock;
        timing::Scheduler scheduler{clock};
        timing::SystemTimeOfDay timeOfDay;
        timing::SeededRandom random{timeOfDay};

        win::WinHost host;
        // The settings are read before the device opens the store for its best scores.
        host.store().Create(game::HiScores::kKey);
        policy::Settings settings(host.store());
        if (options.mute() && !settings.muted()) {
            if (const auto error = settings.setMuted(true))
                std::fprintf(stderr, "quillfin: cannot remember --mute: %s\n", error->c_str());
        }
        // Muted before the device opens its sounds: they are checked, the audio device left closed.
        host.setMuted(options.mute() || settings.muted());

        win::ResourcePictures pictures;
        HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(1));

        win::DeviceWindow form1(scheduler, timeOfDay, random, host, pictures, icon);
        host.setOwner(form1.hwnd());
        form1.create();
        if (host.quitRequested()) {
            // The error box has been shown; the quit it asked for ends the run here.
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0)
                DispatchMessageW(&msg);
            CoUninitialize();
            return win::WinHost::kFailedStartStatus;
        }

        win::AboutWindow aboutForm(pictures, icon);
        win::SplashWindow splashForm(pictures, icon);
        win::PopupMenu menu;
        form1.setPopupMenu(&menu);
        form1.setMenuCommandHandler([&](face::MenuCommand command) {
            if (const auto document = face::Menu::documentOf(command)) {
                // Relative to the folder the program was started in.
                splashForm.shellOpen(L".\\" + win::WinText::wide(std::string(*document)));
                return;
            }
            switch (command) {
            case face::MenuCommand::About: aboutForm.show(); break;
            case face::MenuCommand::ResetHiScores: form1.device().PM_8HiscoreClick(); break;
            case face::MenuCommand::Exit: PostQuitMessage(0); break;
            default: break;
            }
        });
        if (const std::optional<int> zoom = options.zoom()) {
            if (const auto error = settings.setZoom(*zoom))
                std::fprintf(stderr, "quillfin: cannot remember --zoom: %s\n", error->c_str());
        }
        // A zoom too large for this screen is lowered for this run only: PLAY stays in reach.
        RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        form1.setZoom(face::ZoomFit::atStart(options.zoom().value_or(settings.zoom()),
                                             {work.right - work.left, work.bottom - work.top}));
        form1.setZoomChangeHandler([&settings](int zoom) {
            if (const auto error = settings.setZoom(zoom))
                std::fprintf(stderr, "quillfin: cannot remember the zoom: %s\n", error->c_str());
        });
        form1.setMuteToggleHandler([&host, &settings] {
            host.setMuted(!host.muted());
            if (const auto error = settings.setMuted(host.muted()))
                std::fprintf(stderr, "quillfin: cannot remember the sound setting: %s\n", error->c_str());
        });
        splashForm.setPlayHandler([&form1] { form1.centre(); });
        form1.setFirstActivationHandler([&splashForm] { splashForm.show(); });
        splashForm.setFirstPaintHandler([&figures, &host] {
            figures.startToFirstFrameUs = sinceProcessStartUs();
            host.finishStartup();
        });

        win::TimerLoop loop(scheduler, form1.hwnd());
        loop.setLatenessObserver([&figures](timing::TimeMs late) {
            ++figures.ticks;
            figures.lateSumMs += late;
            figures.lateMaxMs = late > figures.lateMaxMs ? late : figures.lateMaxMs;
        });
        win::PadInput pads(win::PadInput::xinput(),
                           [&form1](game::Key key, bool pressed) { form1.controllerKey(key, pressed); });
        UINT padInterval = kPadSearchMs;
        SetTimer(form1.hwnd(), kPadTimer, padInterval, nullptr);
        form1.setTimerHandler([&](UINT_PTR id) {
            if (id == win::TimerLoop::kModalTimerId) {
                loop.onModalTimer();
            } else if (id == kPadTimer) {
                host.suspendIfIdle();
                const UINT wanted = pads.poll() ? kPadPollMs : kPadSearchMs;
                if (wanted != padInterval) {
                    padInterval = wanted;
                    SetTimer(form1.hwnd(), kPadTimer, padInterval, nullptr);
                }
            }
        });

        splashForm.show();
        form1.show();
        status = loop.run([&splashForm](MSG& msg) {
            return IsWindowVisible(splashForm.hwnd()) && IsDialogMessageW(splashForm.hwnd(), &msg);
        });
        KillTimer(form1.hwnd(), kPadTimer);
        figures.playLatencyUs = host.lastPlayLatencyUs();
        figures.cpuUs = cpuTimeUs();
        figures.startPlays = host.playsTakenUp(game::Sound::Start);
    }
    figures.write();
    CoUninitialize();
    return status;
}
