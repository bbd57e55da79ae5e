// CommandLine: the program's options (--mute, --zoom N, --help, --version) as a frontend offers
// them, read before any window system is touched; its help and version texts.
#pragma once

#include "policy/Controls.h"

#include <optional>
#include <string>
#include <vector>

namespace quillfin::policy {

// What the user asked for on the command line. Read before any window system is touched, so
// that --help and --version work on a machine without a display. The options are Controls'
// rows: an option the frontend does not offer is refused like an unknown one.
class CommandLine {
public:
    enum class Action { Run, Help, Version, Error };

    // args: the arguments after the program's name.
    static CommandLine parse(const std::vector<std::string>& args, Frontend frontend);

    Action action() const { return action_; }
    bool mute() const { return mute_; }
    // The window size asked for with --zoom N (face::Placement's range); none when not asked.
    std::optional<int> zoom() const { return zoom_; }
    // Why the arguments were refused, for Action::Error.
    const std::string& error() const { return error_; }

    static std::string helpText(const std::string& programName, Frontend frontend);
    static std::string versionText();

private:
    Action action_ = Action::Run;
    bool mute_ = false;
    std::optional<int> zoom_;
    std::string error_;
};

}  // namespace quillfin::policy
