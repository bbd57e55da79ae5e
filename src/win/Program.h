// Program: the Windows program's whole run on the GUI thread: the command line, then the device
// window, the about window and the splash made in this order, then the message loop, which also
// runs the device's timers, until Exit, Esc or close. Returns the exit status.
#pragma once

#include "timing/Clock.h"
#include "win/WinHost.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quillfin::win {

class Program {
public:
    // What a measuring build of the program hears of the run (the shipped program has none).
    // Called on the GUI thread.
    class Observer {
    public:
        virtual ~Observer() = default;
        // The splash has painted: the program's first frame is out.
        virtual void firstFrame() {}
        // A timer of the device ran this many ms after its due moment.
        virtual void timerRan(timing::TimeMs late) { (void)late; }
        // The message loop has ended; the sound output is still there.
        virtual void finished(const WinHost& host) { (void)host; }
    };

    // The arguments after the program's name, as UTF-8.
    static std::vector<std::string> arguments();
    static int run(HINSTANCE instance, const std::vector<std::string>& args, Observer* observer = nullptr);
};

}  // namespace quillfin::win
