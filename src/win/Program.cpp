#include "win/Program.h"

#include "face/Menu.h"
#include "face/Texts.h"
#include "face/ZoomFit.h"
#include "game/HiScores.h"
#include "policy/CommandLine.h"
#include "policy/PlayControl.h"
#include "policy/Settings.h"
#include "policy/SoundSwitch.h"
#include "timing/Random.h"
#include "timing/Scheduler.h"
#include "timing/TimeOfDay.h"
#include "win/AboutWindow.h"
#include "win/ApplicationWindow.h"
#include "win/DeviceWindow.h"
#include "win/PadInput.h"
#include "win/PopupMenu.h"
#include "win/QpcClock.h"
#include "win/ResourcePictures.h"
#include "win/SplashWindow.h"
#include "win/TimerLoop.h"
#include "win/WinText.h"

#include <windows.h>
// These need windows.h before them.
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace quillfin::win {

namespace {

constexpr UINT_PTR kPadTimer = 0x52;
// Pads are looked for every two seconds, and read 60 times a second while one is there; the
// same timer lets an idle sound stream go.
constexpr UINT kPadSearchMs = 2000;
constexpr UINT kPadPollMs = 16;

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
    MessageBoxW(nullptr, WinText::wide(text).c_str(), WinText::wide(std::string(face::Texts::title())).c_str(),
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace

std::vector<std::string> Program::arguments()
{
    std::vector<std::string> args;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; argv && i < count; ++i)
        args.push_back(WinText::utf8(argv[i]));
    LocalFree(argv);
    return args;
}

int Program::run(HINSTANCE instance, const std::vector<std::string>& args, Observer* observer)
{
    // Only what this program offers: the shared table's rows for Windows.
    const policy::CommandLine options = policy::CommandLine::parse(args, policy::Frontend::Windows);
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

    int status = 0;
    {
        QpcClock clock;
        timing::Scheduler scheduler{clock};
        timing::SystemTimeOfDay timeOfDay;
        timing::SeededRandom random{timeOfDay};

        WinHost host;
        // The settings are read before the device opens the store for its best scores.
        host.store().Create(game::HiScores::kKey);
        policy::Settings settings(host.store());
        // Muted before the device opens its sounds: they are checked, the audio device left closed.
        policy::SoundSwitch sound(host, settings);
        if (const auto error = sound.startUp(options.mute()))
            std::fprintf(stderr, "quillfin: cannot remember --mute: %s\n", error->c_str());

        ResourcePictures pictures;
        HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(1));

        // The one task-bar entry, titled as the program, owner of the three windows.
        ApplicationWindow application(icon);
        DeviceWindow form1(scheduler, timeOfDay, random, host, pictures, icon, application.hwnd());
        host.setOwner(form1.hwnd());
        form1.create();
        if (host.quitRequested()) {
            // The error box has been shown; the quit it asked for ends the run here.
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0)
                DispatchMessageW(&msg);
            CoUninitialize();
            return WinHost::kFailedStartStatus;
        }

        AboutWindow aboutForm(pictures, icon, application.hwnd());
        SplashWindow splashForm(pictures, icon, application.hwnd());
        PopupMenu menu;
        form1.setPopupMenu(&menu);
        form1.setMenuCommandHandler([&](face::MenuCommand command) {
            if (const auto document = face::Menu::documentOf(command)) {
                // Relative to the folder the program was started in.
                splashForm.shellOpen(L".\\" + WinText::wide(std::string(*document)));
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
        // The dialogs grow with the device, from the start and at every change.
        aboutForm.setZoom(form1.face().zoom());
        splashForm.setZoom(form1.face().zoom());
        form1.setZoomChangeHandler([&settings, &aboutForm, &splashForm](int zoom) {
            aboutForm.setZoom(zoom);
            splashForm.setZoom(zoom);
            if (const auto error = settings.setZoom(zoom))
                std::fprintf(stderr, "quillfin: cannot remember the zoom: %s\n", error->c_str());
        });
        // Remembered full screen comes when PLAY brings the device onto the screen.
        form1.setFullScreen(settings.fullScreen());
        form1.setFullScreenChangeHandler([&settings](bool on) {
            if (const auto error = settings.setFullScreen(on))
                std::fprintf(stderr, "quillfin: cannot remember full screen: %s\n", error->c_str());
        });
        // Only what worked is remembered: with no device the sound stays off and says so.
        form1.setMuteToggleHandler([&sound] {
            std::string error;
            sound.toggle(&error);
            if (!error.empty())
                std::fprintf(stderr, "quillfin: cannot remember the sound setting: %s\n", error.c_str());
        });
        splashForm.setPlayHandler([&form1] { form1.centre(); });
        form1.setFirstActivationHandler([&splashForm] { splashForm.show(); });
        splashForm.setFirstPaintHandler([observer, &host] {
            if (observer)
                observer->firstFrame();
            host.finishStartup();
        });

        TimerLoop loop(scheduler, form1.hwnd());
        // Pause and volume, as every frontend has them; the volume is remembered.
        policy::PlayControl play(form1.device(), host, loop.wakeUp(), &settings);
        play.setChangeListener([&form1, &host, &play] {
            host.setVolume(play.volume());
            form1.playChanged();
        });
        host.setVolume(play.volume());
        form1.setPlayControl(&play);
        application.setMinimizedHandler([&play] { play.windowHidden(); });
        if (observer)
            loop.setLatenessObserver([observer](timing::TimeMs late) { observer->timerRan(late); });
        PadInput pads(PadInput::xinput(), [&form1](game::Key key, bool pressed) { form1.controllerKey(key, pressed); });
        UINT padInterval = kPadSearchMs;
        SetTimer(form1.hwnd(), kPadTimer, padInterval, nullptr);
        form1.setTimerHandler([&](UINT_PTR id) {
            if (id == TimerLoop::kModalTimerId) {
                loop.onModalTimer();
            } else if (id == kPadTimer) {
                host.suspendIfIdle();
                // The shared rule decides what acts where: nothing behind the splash, the
                // device only while it has the keyboard.
                using Place = policy::PadRule::Place;
                const Place place = IsWindowVisible(splashForm.hwnd())                           ? Place::Splash
                                    : GetForegroundWindow() == form1.hwnd() && !form1.menuOpen() ? Place::Device
                                                                                                 : Place::Nowhere;
                const UINT wanted = pads.poll(place) ? kPadPollMs : kPadSearchMs;
                if (wanted != padInterval) {
                    padInterval = wanted;
                    SetTimer(form1.hwnd(), kPadTimer, padInterval, nullptr);
                }
            }
        });

        application.show();
        splashForm.show();
        form1.show();
        // The splash takes its keys itself (PLAY, Tab through the links), as a window.
        status = loop.run({});
        KillTimer(form1.hwnd(), kPadTimer);
        if (observer)
            observer->finished(host);
    }
    CoUninitialize();
    return status;
}

}  // namespace quillfin::win
