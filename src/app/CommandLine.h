#pragma once

#include <string>
#include <vector>

namespace quillfin::app {

// What the user asked for on the command line. Read before any window system is touched, so
// that --help and --version work on a machine without a display.
class CommandLine {
public:
    enum class Action { Run, Help, Version, Error };

    // args: the arguments after the program's name.
    static CommandLine parse(const std::vector<std::string>& args);

    Action action() const { return action_; }
    bool mute() const { return mute_; }
    // Why the arguments were refused, for Action::Error.
    const std::string& error() const { return error_; }

    static std::string helpText(const std::string& programName);
    static std::string versionText();

private:
    Action action_ = Action::Run;
    bool mute_ = false;
    std::string error_;
};

}  // namespace quillfin::app
