#include "policy/CommandLine.h"

#include "face/Texts.h"

namespace quillfin::policy {

namespace {

// 1 to policy::Settings::kMaxZoom, written as one digit and nothing else.
std::optional<int> zoomValue(const std::string& text)
{
    if (text.size() != 1 || text[0] < '1' || text[0] > '4')
        return std::nullopt;
    return text[0] - '0';
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args)
{
    CommandLine result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
        if (arg == "--zoom" || arg.starts_with("--zoom=")) {
            const bool joined = arg != "--zoom";
            if (!joined && i + 1 == args.size()) {
                result.action_ = Action::Error;
                result.error_ = "option '--zoom' needs a size: 1, 2, 3 or 4";
                return result;
            }
            const std::string value = joined ? arg.substr(7) : args[++i];
            result.zoom_ = zoomValue(value);
            if (!result.zoom_) {
                result.action_ = Action::Error;
                result.error_ = "invalid zoom '" + value + "': 1, 2, 3 or 4";
                return result;
            }
            continue;
        }
        result.action_ = Action::Error;
        result.error_ = arg.starts_with('-') ? "unknown option '" + arg + "'" : "unexpected argument '" + arg + "'";
        return result;
    }
    return result;
}

std::string CommandLine::helpText(const std::string& programName)
{
    return "Usage: " + programName
           + " [OPTION]\n"
             "A pocket LCD fishing game with a built-in clock.\n"
             "\n"
             "Options:\n"
             "  --mute       play without sound and keep it so (Ctrl+M turns sound back on);\n"
             "               no audio device is opened while muted\n"
             "  --zoom N     the device window N times its size, N = 1 to 4, and keep it so\n"
             "               (shown smaller where the screen is too small for it)\n"
             "  -h, --help   show this help and exit\n"
             "  --version    show the version and exit\n"
             "\n"
             "Keys on the device window:\n"
             "  Left, Right        start game A or B; move the fisherman\n"
             "  T                  TIME (held: the alarm time)\n"
             "  A                  ACL (held: blank screen; released: all segments)\n"
             "  Ctrl+M             sound off and on (remembered)\n"
             "  Ctrl+Plus, Ctrl+Minus, Ctrl+0   larger (as far as the screen allows), smaller,\n"
             "                     own size (remembered)\n"
             "  F11                full screen and back (remembered)\n"
             "  F1                 About...\n"
             "  F2, F3             View 'Readme.txt', View 'Whatsnew.txt'\n"
             "  Esc                Exit\n"
             "  Menu, Shift+F10    the menu, at the middle of the device\n"
             "Keys on the start window:\n"
             "  Return, Space      PLAY; Tab, then Return or Space, opens a link\n"
             "A game controller's d-pad or left stick works as the arrow keys, its X button as\n"
             "TIME, Y as ACL, A as PLAY and Start as the menu (left and right, A and Start\n"
             "choose in it).\n"
             "\n"
             "Start the program from its own folder: it reads SOUND/ and the documents there.\n";
}

std::string CommandLine::versionText()
{
    return std::string(face::Texts::title()) + " " + std::string(face::Texts::version()) + "\n";
}

}  // namespace quillfin::policy
