/*
 * Turns the program's arguments into a single CommandLine value and supplies the help and version
 * texts as plain strings. Nothing is printed and nothing exits here: the caller reads the action
 * and does the rest.
 */
#include "app/CommandLine.h"

#ifndef QUILLFIN_VERSION
// Stands in when the build defines no version; a definition from the build must be a quoted string
// literal, since versionText joins it to its neighbours.
#define QUILLFIN_VERSION "unknown"
#endif

namespace quillfin::app {

// Scans left to right and stops at the first help, version or refused argument: "--mute --help"
// gives Help with mute set, "--bad --help" gives Error. No arguments leave Run.
CommandLine CommandLine::parse(const std::vector<std::string>& args)
{
    CommandLine result;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            // Help wins over everything after it, as users of other tools expect.
            result.action_ = Action::Help;
            return result;
        }
        if (arg == "--version") {
            result.action_ = Action::Version;
            return result;
        }
        if (arg == "--mute") {
            result.mute_ = true;
            continue;
        }
        result.action_ = Action::Error;
        // An empty argument does not start with a dash, so it is refused as unexpected argument
        // ''.
        result.error_ = arg.starts_with('-') ? "unknown option '" + arg + "'"
                                             : "unexpected argument '" + arg + "'";
        return result;
    }
    return result;
}

// Written by hand, apart from parse: an option added there needs its line here too.
std::string CommandLine::helpText(const std::string& programName)
{
    return "Usage: " + programName + " [OPTION]\n"
           "A pocket LCD fishing game with a built-in clock.\n"
           "\n"
           "Options:\n"
           "  --mute       play without sound and keep it so (Ctrl+M turns sound back on);\n"
           "               no audio device is opened while muted\n"
           "  -h, --help   show this help and exit\n"
           "  --version    show the version and exit\n"
           "\n"
           "Keys on the device window:\n"
           "  Left, Right        start game A or B; move the fisherman\n"
           "  Ctrl+M             sound off and on (remembered)\n"
           "  F1                 About...\n"
           "  F2, F3             View 'Readme.txt', View 'Whatsnew.txt'\n"
           "  Esc                Exit\n"
           "  Menu, Shift+F10    the menu, at the middle of the device\n"
           "Keys on the start window:\n"
           "  Return, Space      PLAY\n"
           "A game controller's d-pad or left stick works as the arrow keys.\n"
           "\n"
           "Start the program from its own folder: it reads SOUND/ and the documents there.\n";
}

std::string CommandLine::versionText()
{
    return "Quillfin (Horvik) Simulator " QUILLFIN_VERSION "\n";
}

}  // namespace quillfin::app
