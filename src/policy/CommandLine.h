// CommandLine: the program's options (--mute, --zoom N, --help, --version), read before any
// window system is touched; its help and version texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillfin::policy {

// What the user asked for on the command line. Read before any window system is touched, so
// that --help and --version work on a machine without a display.
class CommandLine {
public:
    enum class Action { Run, Help, Version, Error };

    // args: the arguments after the program's name.
    static CommandLine parse(const std::vector<std::string>& args);

    Action action() const { return action_; }
    bool mute() const { return mute_; }
    // The window size asked for with --zoom N (1 to 4); none when not asked.
    std::optional<int> zoom() const { return zoom_; }
    // Why the arguments were refused, for Action::Error.
    const std::string& error() const { return error_; }

    static std::string helpText(const std::string& programName);
    static std::string versionText();

private:
    Action action_ = Action::Run;
    bool mute_ = false;
    std::optional<int> zoom_;
    std::string error_;
};

}  // namespace quillfin::policy
