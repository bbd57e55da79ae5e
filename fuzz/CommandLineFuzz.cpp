// Any argument vector, for every frontend: parsing never crashes, what it does not know is
// refused with a message (the frontends exit with status 2 on it), a zoom it accepts is one the
// window offers, and the help lists exactly the options that frontend offers.
// Input: the first byte picks the frontend, the rest is the arguments separated by NUL bytes.
#include "face/Placement.h"
#include "policy/CommandLine.h"
#include "policy/Controls.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using quillfin::policy::CommandLine;
using quillfin::policy::Controls;
using quillfin::policy::Frontend;
using quillfin::policy::OptionId;

constexpr std::array kFrontends{Frontend::Qt, Frontend::Windows, Frontend::Page, Frontend::Libretro};

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

bool zoomInRange(const std::string& text)
{
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(text);
    return value >= quillfin::face::Placement::kMinZoom && value <= quillfin::face::Placement::kMaxZoom;
}

// Whether args, read left to right, hold only what the frontend offers up to the first help or
// version request; which request comes first, if any.
struct Reading {
    bool acceptable = true;
    CommandLine::Action action = CommandLine::Action::Run;
};

Reading read(const std::vector<std::string>& args, Frontend frontend)
{
    Reading r;
    const auto offers = [&](OptionId id) { return Controls::offers(frontend, id); };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--help" || a == "-h") && offers(OptionId::Help)) {
            r.action = CommandLine::Action::Help;
            return r;
        }
        if (a == "--version" && offers(OptionId::Version)) {
            r.action = CommandLine::Action::Version;
            return r;
        }
        if (a == "--mute" && offers(OptionId::Mute))
            continue;
        if (a == "--zoom" && offers(OptionId::Zoom) && i + 1 < args.size() && zoomInRange(args[i + 1])) {
            ++i;
            continue;
        }
        if (a.starts_with("--zoom=") && offers(OptionId::Zoom) && zoomInRange(a.substr(7)))
            continue;
        r.acceptable = false;
        r.action = CommandLine::Action::Error;
        return r;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The help of each frontend names every option it offers and none it does not.
    for (const Frontend f : kFrontends) {
        const std::string help = CommandLine::helpText("quillfin", f);
        for (const auto& row : Controls::options()) {
            const bool listed = help.find(row.shown) != std::string::npos;
            check(listed == Controls::offers(f, row.id), "the help lists exactly the options offered");
        }
    }
    check(!CommandLine::versionText().empty() && CommandLine::versionText().back() == '\n',
          "the version is one line of text");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Frontend frontend = kFrontends[data[0] % kFrontends.size()];
    std::vector<std::string> args;
    std::string arg;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (size > 1)
        args.push_back(arg);

    const CommandLine line = CommandLine::parse(args, frontend);
    const Reading expected = read(args, frontend);
    check(line.action() == expected.action, "the arguments are taken or refused as the frontend offers them");
    if (line.action() == CommandLine::Action::Error)
        check(!line.error().empty(), "a refusal says why");
    else
        check(line.error().empty(), "only a refusal carries a message");
    if (line.zoom()) {
        check(*line.zoom() >= quillfin::face::Placement::kMinZoom
                  && *line.zoom() <= quillfin::face::Placement::kMaxZoom,
              "an accepted zoom is in range");
        check(Controls::offers(frontend, OptionId::Zoom), "only a frontend with a zoom accepts one");
    }
    if (line.mute())
        check(Controls::offers(frontend, OptionId::Mute), "only a frontend with a mute accepts one");

    // The program's name, as the help is shown under it, is whatever the arguments hold.
    if (!args.empty()) {
        const std::string help = CommandLine::helpText(args.front(), frontend);
        check(help.find(args.front()) != std::string::npos, "the help names the program as it was started");
    }
    return 0;
}
