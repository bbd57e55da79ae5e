// Controls: the one table of the program's command-line options and keys, each row saying which
// frontends offer it, and the texts made from it (the help, the README's tables, the manual
// page's sections, the readme's list). Standard C++; plain data, read from any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quillfin::policy {

// The programs that show the device.
enum class Frontend { Qt, Windows, Page, Libretro };

// Which frontends offer a row: one bit per Frontend.
enum Offer : unsigned {
    kQt = 1u << 0,
    kWindows = 1u << 1,
    kPage = 1u << 2,
    kLibretro = 1u << 3,
    kDesktops = kQt | kWindows,
    kWindowed = kQt | kWindows | kPage,
    kEvery = kQt | kWindows | kPage | kLibretro,
};

constexpr unsigned offerBit(Frontend f)
{
    return 1u << static_cast<unsigned>(f);
}

enum class OptionId { Mute, Zoom, Help, Version };

// Where a key works.
enum class Place { Device, Splash, About, Controller };

// In the texts, {zoom} stands for the zoom range ("1 to 4") and {zooms} for its choices
// ("1, 2, 3 or 4"), both from face::Placement.
struct OptionRow {
    OptionId id;
    std::string_view shown;   // as the help lists it: "--zoom N", "-h, --help"
    std::string_view brief;   // one line: the help and the manual page
    std::string_view detail;  // the README's and the readme's, a sentence or two
    unsigned offeredBy;
};

struct KeyRow {
    std::string_view keys;  // "Ctrl+Plus, Ctrl+Minus, Ctrl+0"
    Place place;
    std::string_view brief;   // the help and the manual page
    std::string_view detail;  // the README's key table
    unsigned offeredBy;
};

class Controls {
public:
    static std::span<const OptionRow> options();
    static std::span<const KeyRow> keys();

    static bool offers(Frontend frontend, OptionId option);
    // "1 to 4" and "1, 2, 3 or 4": the zoom range as the texts write it.
    static std::string zoomRange();
    static std::string zoomChoices();

    // The --help text of the frontend: only what it offers.
    static std::string helpText(const std::string& programName, Frontend frontend);
    // The README's option and key tables (Markdown, with their heading rows).
    static std::string markdownOptions(Frontend frontend);
    static std::string markdownKeys(Frontend frontend);
    // The manual page's OPTIONS and KEYS sections (roff, without their .SH lines).
    static std::string manOptions(Frontend frontend);
    static std::string manKeys(Frontend frontend);
    // The readme's list of options: plain text, two columns, wrapped at 78.
    static std::string textOptions(Frontend frontend);

    // A row's text with {zoom} and {zooms} filled in.
    static std::string expand(std::string_view text);
};

}  // namespace quillfin::policy
