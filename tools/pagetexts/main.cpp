// pagetexts TEMPLATE OUTPUT
// Writes the web page's template with each @NAME@ replaced by the program's text of that name,
// HTML-escaped, so that the page's first paint (before its module has loaded) shows the same
// words as every other frontend, picks the same pictures and lays its small windows out by the
// same boxes. An unknown name fails the build.
#include "face/Placement.h"
#include "face/RoomZoom.h"
#include "face/Texts.h"
#include "policy/DialogLayout.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// [[zoom, least width, least height], ...] for every picture zoom above the smallest: the
// rooms (screen pixels) in which the zoom rule takes them, as a script literal.
std::string leastRooms()
{
    using quillfin::face::Placement;
    using quillfin::face::RoomZoom;
    std::ostringstream out;
    out.precision(17);
    out << '[';
    for (int zoom = Placement::kMinZoom + 1; zoom <= Placement::kMaxZoom; ++zoom) {
        const RoomZoom::Room least = RoomZoom::leastRoomFor(zoom);
        out << (zoom > Placement::kMinZoom + 1 ? "," : "") << '[' << zoom << ',' << least.width << ',' << least.height
            << ']';
    }
    out << ']';
    return out.str();
}

// The dialogs' layout as the style's custom properties, --<control>-left and so on in pixels
// at the device's own size: the page's style places its controls by them.
std::string dialogLayout()
{
    std::ostringstream out;
    for (const quillfin::policy::DialogLayout::Box& b : quillfin::policy::DialogLayout::boxes()) {
        out << "--" << b.name << "-left:" << b.left << "px;--" << b.name << "-top:" << b.top << "px;--" << b.name
            << "-width:" << b.width << "px;--" << b.name << "-height:" << b.height << "px;";
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    using quillfin::face::Texts;
    if (argc != 3) {
        std::cerr << "usage: pagetexts TEMPLATE OUTPUT\n";
        return 2;
    }
    const std::map<std::string, std::string> texts = {
        {"TITLE", std::string(Texts::title())},
        {"VERSION_LINE", Texts::versionLine()},
        {"WINDOW_CAPTION", std::string(Texts::kWindowCaption)},
        {"SPLASH_CAPTION", std::string(Texts::kSplashCaption)},
        {"ABOUT_CAPTION", std::string(Texts::kAboutCaption)},
        {"PLAY", std::string(Texts::kPlay)},
        {"HOME_PAGE", std::string(Texts::kHomePage)},
        {"MAIL_ADDRESS", std::string(Texts::kMailAddress)},
        {"PICTURE_ZOOM_ROOMS", leastRooms()},
        {"DIALOG_LAYOUT", dialogLayout()},
    };
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "pagetexts: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = page.find('@', at);
        const std::size_t close = open == std::string::npos ? open : page.find('@', open + 1);
        const std::string name = close == std::string::npos ? std::string() : page.substr(open + 1, close - open - 1);
        const bool placeholder =
            !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") == std::string::npos;
        if (!placeholder) {
            if (open == std::string::npos) {
                out.append(page, at, std::string::npos);
                break;
            }
            out.append(page, at, open + 1 - at);
            at = open + 1;
            continue;
        }
        const auto text = texts.find(name);
        if (text == texts.end()) {
            std::cerr << "pagetexts: " << argv[1] << " asks for @" << name << "@, which is no text of the program\n";
            return 1;
        }
        out.append(page, at, open - at);
        out += escaped(text->second);
        at = close + 1;
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << out;
    if (!file.flush()) {
        std::cerr << "pagetexts: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
