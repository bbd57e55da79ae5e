/*
 * Reads the arguments from left to right into one CommandLine value and stops at the first --help,
 * --version or refusal. Which options count is asked of Controls::offers, so for Page or Libretro,
 * which no option row names, any argument is refused. Callers have to look at action() first: a
 * mute or zoom read before a refusal stays set in the result.
 */
#include "policy/CommandLine.h"

#include "face/Placement.h"
#include "face/Texts.h"

namespace quillfin::policy {

namespace {

// A whole number in face::Placement's zoom range, in digits and nothing else.
std::optional<int> zoomValue(const std::string& text)
{
    // At most two digits keep value far from overflow; "02" is read as 2, while "+2", "2x" and ""
    // give none.
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < face::Placement::kMinZoom || value > face::Placement::kMaxZoom)
        return std::nullopt;
    return value;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args, Frontend frontend)
{
    CommandLine result;
    const auto refuse = [&result](std::string why) {
        result.action_ = Action::Error;
        result.error_ = std::move(why);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto is = [&](OptionId id) { return Controls::offers(frontend, id); };
        if ((arg == "--help" || arg == "-h") && is(OptionId::Help)) {
            // Help wins over everything after it, as users of other tools expect.
            result.action_ = Action::Help;
            return result;
        }
        if (arg == "--version" && is(OptionId::Version)) {
            result.action_ = Action::Version;
            return result;
        }
        if (arg == "--mute" && is(OptionId::Mute)) {
            result.mute_ = true;
            continue;
        }
        if ((arg == "--zoom" || arg.starts_with("--zoom=")) && is(OptionId::Zoom)) {
            const bool joined = arg != "--zoom";
            if (!joined && i + 1 == args.size())
                return refuse("option '--zoom' needs a size: " + Controls::zoomChoices());
            // The separate form takes the next argument as it stands, so "--zoom --mute" is
            // refused as an invalid zoom '--mute'. The joined form skips the 7 characters of
            // "--zoom="; nothing after them is refused by zoomValue.
            const std::string value = joined ? arg.substr(7) : args[++i];
            result.zoom_ = zoomValue(value);
            if (!result.zoom_)
                return refuse("invalid zoom '" + value + "': " + Controls::zoomChoices());
            continue;
        }
        return refuse(arg.starts_with('-') ? "unknown option '" + arg + "'" : "unexpected argument '" + arg + "'");
    }
    return result;
}

std::string CommandLine::helpText(const std::string& programName, Frontend frontend)
{
    return Controls::helpText(programName, frontend);
}

std::string CommandLine::versionText()
{
    return std::string(face::Texts::title()) + " " + std::string(face::Texts::version()) + "\n";
}

}  // namespace quillfin::policy
